#pragma once
// The two ways a run ends. Both end it by throwing ProgramEnd, which runProgram turns into the
// outcome main acts on; no game code exits the process.

#include <string>

#include "cards/context.hpp"

namespace telva {

struct ProgramEnd {
  int status = 0;
  std::string errorLine;  // repeated on standard error once the terminal is restored
};

[[noreturn]] void closeProgram(Context& ctx);
[[noreturn]] void reportCrash(Context& ctx, int faultCode);

}  // namespace telva
