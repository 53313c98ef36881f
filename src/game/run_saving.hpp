#pragma once
// The run kept as it goes, so that a hang-up, a crash, a killed process or a closed page loses
// nothing: it is saved each time the game waits for the player (never during a move's
// animation), taken up again at the next start at the same question, and no longer kept once
// the player ends it (Esc, or no at "Play again?").

#include <ctime>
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

// "Back to your run of 2 January, game 3."
std::string backToRunLine(const SavedRun& saved);
// The local date of `when` as a saved run keeps it ("2027-01-02").
std::string runDate(std::time_t when);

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

// What the store keeps, as the next start finds it: a run to take up, or none (none kept; one
// that cannot be read, set aside and said; one of a later TELVA, left alone, and then this run
// is not kept either; or --new-run, and the run kept is abandoned: a hand under way in it
// counts as unfinished in the record).
struct TakenUp {
  std::optional<SavedRun> run;
  bool keepThisRun = true;
};
TakenUp takeUpRun(RunStore& store, bool newRun, RecordKeeper* record);

// The saved run's computer set back into `computer` (made for its kind); false for a state that
// computer cannot take, and the saved run is then set aside as a damaged one.
bool restoreComputer(RunStore& store, const SavedRun& saved, RunComputer& computer);

}  // namespace telva
