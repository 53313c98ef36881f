/*
 * Finds a run to go on with at the start, and keeps it up to date while it is played. startRun
 * asks the store through takeUp, then hands back a computer and a RunKeeping that fit either the
 * run taken up or a new one. From then on keep replaces what the store holds at each wait for the
 * player, and end empties it once the player leaves. backToRunLine and playerMidTurn serve the
 * moment when a run comes back on the board.
 */
#include "game/run_saving.hpp"

#include <array>
#include <charconv>
#include <ctime>

namespace telva {

bool playerMidTurn(const HandState& hand) {
  return hand.toMove() == Side::Player &&
         (hand.drawn() != TurnDraw::None || hand.phase() == Phase::ColourToName);
}

std::string backToRunLine(const SavedRun& saved) {
  static constexpr std::array<const char*, 12> kMonths = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  // The day the run began, as it was kept (year-month-day), read by hand: the page carries no
  // scanf.
  int parts[3] = {};
  const char* at = saved.began.data();
  const char* const end = at + saved.began.size();
  bool read = true;
  for (int i = 0; i < 3 && read; ++i) {
    // The hyphen is consumed before the number is read, as from_chars would take "-12" for minus
    // twelve. "2026-01-02" gives 2026, 1 and 2, shown as "2 January"; a date that does not read is
    // shown as it was kept.
    if (i > 0) read = at != end && *at++ == '-';
    if (read) {
      const auto [next, error] = std::from_chars(at, end, parts[i]);
      read = error == std::errc();
      at = next;
    }
  }
  const int month = parts[1], day = parts[2];
  std::string when = saved.began;
  if (read && month >= 1 && month <= 12)
    when = std::to_string(day) + " " + kMonths[static_cast<std::size_t>(month - 1)];
  return "Back to your run of " + when + ", game " + std::to_string(saved.run.tally.gameNumber) +
         ".";
}

void RunKeeping::keep(const RunState& run, RunStage stage, const RunComputer& computer) {
  if (store_ == nullptr) return;
  SavedRun saved;
  saved.run = run;
  saved.computer = computer_;
  saved.stage = stage;
  saved.began = began_;
  saved.computerState = computer.stateText();
  store_->save(saved);
}

void RunKeeping::end() {
  if (store_ != nullptr) store_->clear();
}

namespace {

std::optional<SavedRun> takeUp(RunStore& store, bool newRun, RecordKeeper* record) {
  std::optional<SavedRun> saved = store.load();
  if (!saved || !newRun) return saved;
  // Given up: the game it was in counts once, as one left unfinished.
  if (saved->stage == RunStage::InHand && record != nullptr) record->gameCut(saved->computer);
  store.clear();
  return std::nullopt;
}

}  // namespace

RunStart startRun(RunStore* store, const Options& options, RecordKeeper* record,
                  ThinkingClock clock) {
  if (options.seed) clock = {};
  std::optional<SavedRun> taken =
      store != nullptr ? takeUp(*store, options.newRun, record) : std::nullopt;
  if (taken) {
    RunComputer computer(taken->computer, clock);
    // A computer that refuses its state is dropped with the run, and a new run dated today starts
    // below.
    if (computer.restoreState(taken->computerState))
      return RunStart{taken, std::move(computer), RunKeeping(store, taken->computer, taken->began),
                      taken->computer};
    store->setAside("its computer's state cannot be read");
  }
  return RunStart{std::nullopt, RunComputer(options.computer, clock),
                  RunKeeping(store, options.computer, localDate(std::time(nullptr))),
                  options.computer};
}

}  // namespace telva
