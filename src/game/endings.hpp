#pragma once
// The two ways a run ends, each as the outcome main acts on: no game code exits the process.

#include "console/console.hpp"
#include "game/run.hpp"

namespace telva {

// The player left: the screen cleared, the cursor on its second row, status 0.
RunOutcome closeProgram(Console& con);
// The crash report on the board, and on standard error once the terminal is restored; status 1.
RunOutcome reportCrash(Console& con, int faultCode);

}  // namespace telva
