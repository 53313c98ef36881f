#pragma once
// The run kept as it goes, so that a hang-up, a crash, a killed process or a closed page loses
// nothing: it is saved each time the game waits for the player (never during a move's
// animation), taken up again at the next start at the same question, and no longer kept once
// the player ends it (Esc, or no at "Play again?").

#include <functional>
#include <optional>
#include <string>

#include "game/computers.hpp"
#include "game/options.hpp"
#include "game/record.hpp"
#include "game/run_store.hpp"
#include "game/saved_run.hpp"
#include "rules/player.hpp"

namespace telva {

// Asked to keep the run each time the game waits for the player: before each of the player's
// decisions in the hand, and at "Play again?".
using Keep = std::function<void(RunStage)>;

// The player, with the run kept each time the game waits for a decision: the hand as it stands,
// before anything is drawn for the question.
class KeptPlayer final : public Player {
 public:
  KeptPlayer(Player& player, const Keep& keep) : player_(player), keep_(keep) {}
  std::string_view name() const override { return player_.name(); }
  bool mayCheat() const override { return player_.mayCheat(); }
  Decision choose(const TableView& view) override {
    if (keep_) keep_(RunStage::InHand);
    return player_.choose(view);
  }

 private:
  Player& player_;
  const Keep& keep_;
};

// A run taken up in the middle of the player's turn (after a draw, or at the colour to name):
// the table and the hand, which the turn's start told, are told again.
bool playerMidTurn(const HandState& hand);

// "Back to your run of 2 January, game 3."
std::string backToRunLine(const SavedRun& saved);

class RunKeeping {
 public:
  // Nothing is kept without a store.
  RunKeeping(RunStore* store, ComputerPlay computer, std::string began)
      : store_(store), computer_(computer), began_(std::move(began)) {}
  bool on() const { return store_ != nullptr; }
  // The run as it stands now, with its computer's state, kept in place of the last.
  void keep(const RunState& run, RunStage stage, const RunComputer& computer);
  // The player ended the run: nothing is kept.
  void end();

 private:
  RunStore* store_;
  ComputerPlay computer_;
  std::string began_;
};

// A run's start as the store finds it, for the board and the text game alike: the run to take
// up, if any (none kept, one that cannot be read or whose computer cannot take its state, set
// aside; or --new-run: the run kept is then given up, and a hand under way in it counts as
// unfinished in the record), the computer (set back as the run left it, or new for the options),
// and the keeping of the run from here on. The computer thinks within `clock` but in a run dealt
// from --seed, which replays move for move whatever the load.
struct RunStart {
  std::optional<SavedRun> taken;
  RunComputer computer;
  RunKeeping keeping;
  ComputerPlay against;
};
RunStart startRun(RunStore* store, const Options& options, RecordKeeper* record,
                  ThinkingClock clock);

}  // namespace telva
