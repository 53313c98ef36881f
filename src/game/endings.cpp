#include "game/endings.hpp"

namespace telva {

void closeProgram(Context& ctx) {
  ctx.con.clearScreen();
  ctx.con.putLine("");
  throw ProgramEnd{0, {}};
}

void reportCrash(Context& ctx, int faultCode) {
  const std::string words = "     Error number";
  const std::string closing = "caused this program to crash.     ";
  std::string line = words + " " + std::to_string(faultCode) + " " + closing;
  try {
    ctx.con.setColor(7, 0);
    ctx.con.putLine("");
    ctx.con.putText(words);
    ctx.con.putNumber(faultCode);
    ctx.con.putLine(closing);
  } catch (...) {
    // The report still reaches standard error.
  }
  throw ProgramEnd{
      1, "telva: Error number " + std::to_string(faultCode) + " caused this program to crash."};
}

}  // namespace telva
