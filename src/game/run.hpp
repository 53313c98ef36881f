#pragma once
// One run of the game from start-up to its end, as a value main can act on.

#include <string>

#include "console/console.hpp"
#include "game/command_line.hpp"
#include "game/record.hpp"
#include "game/run_store.hpp"
#include "game/state.hpp"

namespace telva {

struct RunOutcome {
  enum class Kind { Closed, Crashed, Stopped };
  Kind kind = Kind::Closed;
  int status = 0;
  std::string message;  // a line for standard error, once the terminal is restored
  int signal = 0;       // Stopped by this signal: main re-raises it
  int faultCode = 0;    // Crashed: the code the report showed
};

// Start-up (seeding, title) and then games one after another until the run ends. The state is the
// caller's so a test can look at it afterwards. Each game is told to `record` as it ends, or as
// it is cut short (Esc, a lost terminal, a signal, a fault). With a `store`, a run kept there is
// taken up where it stood (unless --new-run), and the run is kept there as it goes, until the
// player ends it; a game cut by anything but the player is then not counted as unfinished, for
// it goes on at the next start.
RunOutcome runProgram(Console& con, GameState& state, const Options& options,
                      RecordKeeper* record = nullptr, RunStore* store = nullptr);

// The run in one line, for after the screen has gone: "TELVA: 3 games, you won 2 (87 points),
// the computer 1 (40 points)."; empty when no game was played to its end.
std::string runSummary(const Tally& tally);

}  // namespace telva
