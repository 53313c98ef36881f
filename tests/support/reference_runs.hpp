#pragma once
// Seeded whole runs played by the bot with stray keys and clicks, some typed while the game is
// busy, reduced to one hash each of everything a player would see, hear and be asked: every frame
// shown at a wait, pause or key wait, every wait's length, every tone and every key the game read.
// The hashes of a few hundred runs are kept in tests/game/reference_runs.txt, recorded from the
// game as it was before its turn was rebuilt on the hand loop, so a change of the inside that
// changes anything outside shows up.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace telva {
struct GameState;
}

namespace telva::testing {

struct ReferenceRun {
  std::uint64_t seed = 1;
  bool strong = false;      // --computer=strong
  bool marks = false;       // --marks=on
  bool fastStart = false;   // the F word
  int hands = 3;            // the bot answers no to "Play again?" after this many
  double mischief = 0.1;    // a stray key at the turn prompt
  double hoard = 0.0;       // End at the turn prompt though a card could be played: big hands
  double clicks = 0.05;     // a click on a cell at random instead of the bot's key
  double typeAhead = 0.05;  // a stray key typed during a wait or pause
};

struct ReferenceResult {
  std::uint64_t hash = 0;
  long entries = 0;  // frames, waits, tones and keys that went into the hash
  std::string ending;
};

// The table of runs the reference holds.
std::vector<ReferenceRun> referenceRuns();
// The run's state each time the game waits for the player's key, and whether it asks "Play
// again?" then: for tests of what the run holds at its decisions.
using AtEachWait = std::function<void(const GameState& state, bool playAgain)>;

// One run; with `dump`, every entry also as a line of text, for comparing two builds.
ReferenceResult playReferenceRun(const ReferenceRun& run, std::ostream* dump = nullptr,
                                 const AtEachWait& atEachWait = {});
// Where the recording is kept in the source tree.
std::string referenceFile();
// The line the reference file holds for a run and its result.
std::string referenceLine(const ReferenceRun& run, const ReferenceResult& result);

}  // namespace telva::testing
