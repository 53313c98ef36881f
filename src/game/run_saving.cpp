#include "game/run_saving.hpp"

#include <array>
#include <cstdio>

namespace telva {

std::string runDate(std::time_t when) {
  return localDate(when);
}

std::string backToRunLine(const SavedRun& saved) {
  static constexpr std::array<const char*, 12> kMonths = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  int year = 0, month = 0, day = 0;
  std::string when = saved.began;
  if (std::sscanf(saved.began.c_str(), "%d-%d-%d", &year, &month, &day) == 3 && month >= 1 &&
      month <= 12)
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
  store_->save(formatSavedRun(saved));
}

void RunKeeping::end() {
  if (store_ != nullptr) store_->clear();
}

TakenUp takeUpRun(RunStore& store, bool newRun, RecordKeeper* record) {
  TakenUp taken;
  const std::optional<std::string> text = store.load();
  if (!text) return taken;
  ParsedSavedRun parsed = parseSavedRun(*text);
  switch (parsed.kind) {
    case ParsedSavedRun::Kind::Later:
      store.leaveLater(parsed.problem);
      taken.keepThisRun = false;
      return taken;
    case ParsedSavedRun::Kind::Damaged:
      store.setAside(parsed.problem);
      return taken;
    case ParsedSavedRun::Kind::Read:
      break;
  }
  if (newRun) {
    // Given up: the game it was in counts once, as one left unfinished.
    if (parsed.saved.stage == RunStage::InHand && record != nullptr)
      record->gameCut(parsed.saved.computer);
    store.clear();
    return taken;
  }
  taken.run = std::move(parsed.saved);
  return taken;
}

bool restoreComputer(RunStore& store, const SavedRun& saved, RunComputer& computer) {
  if (computer.restoreState(saved.computerState)) return true;
  store.setAside("its computer's state cannot be read");
  return false;
}

}  // namespace telva
