#include "game/endings.hpp"

namespace telva {

RunOutcome closeProgram(Console& con) {
  con.clearScreen();
  con.putLine("");
  return RunOutcome{};
}

RunOutcome reportCrash(Console& con, int faultCode) {
  const std::string words = "     Error number";
  const std::string closing = "caused this program to crash.     ";
  RunOutcome outcome;
  outcome.kind = RunOutcome::Kind::Crashed;
  outcome.status = 1;
  outcome.faultCode = faultCode;
  // The report line as it stands on the board; standard error gets it too, so it can still be
  // read once the terminal is restored.
  outcome.message = words + " " + std::to_string(faultCode) + " " + closing;
  try {
    con.setColor(7, 0);
    con.putLine("");
    con.putText(words);
    con.putNumber(faultCode);
    con.putLine(closing);
  } catch (...) {
    // The report still reaches standard error.
  }
  return outcome;
}

}  // namespace telva
