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
  // The report line as it stands on the board; standard error gets it too, so it can still be
  // read once the terminal is restored.
  const std::string line = words + " " + std::to_string(faultCode) + " " + closing;
  try {
    ctx.con.setColor(7, 0);
    ctx.con.putLine("");
    ctx.con.putText(words);
    ctx.con.putNumber(faultCode);
    ctx.con.putLine(closing);
  } catch (...) {
    // The report still reaches standard error.
  }
  throw ProgramEnd{1, line};
}

}  // namespace telva
