/*
 * Holds a strong and an easy player for the whole run and routes each call by play_, which the
 * constructor sets. seed() starts both, stateText() and restoreState() save and load just the
 * chosen one, and player() hands it out by reference. The classic choice keeps nothing here and
 * goes to classicComputer().
 */
#include "game/computers.hpp"

#include <charconv>
#include <utility>

#include "rules/classic.hpp"
#include "rules/computer_state.hpp"
#include "rules/random.hpp"

namespace telva {

RunComputer::RunComputer(ComputerPlay play, ThinkingClock clock) : play_(play) {
  if (clock) strong_.thinkWithin(kGameThinkingSeconds, std::move(clock));
}

void RunComputer::seed(std::uint64_t runSeed) {
  // Both are seeded whichever one plays; the easy one's number is the strong one's put through
  // splitMix.
  const std::uint64_t thinking = StrongStrategy::seedForRun(runSeed);
  strong_.reseed(thinking);
  std::uint64_t easy = thinking;
  easy_.restore(splitMix(easy));
}

std::string RunComputer::stateText() const {
  switch (play_) {
    case ComputerPlay::Strong:
      return formatStrongState(strong_.state());
    case ComputerPlay::Easy:
      return "easy1," + std::to_string(easy_.state());
    case ComputerPlay::Classic:
      break;
  }
  return "classic";
}

bool RunComputer::restoreState(std::string_view text) {
  switch (play_) {
    case ComputerPlay::Strong: {
      // Read into a copy, so a refused line leaves strong_ as it was.
      StrongState state = strong_.state();
      if (!readStrongState(text, state)) return false;
      strong_.restore(state);
      return true;
    }
    case ComputerPlay::Easy: {
      constexpr std::string_view kTag = "easy1,";
      if (text.substr(0, kTag.size()) != kTag) return false;
      const std::string_view digits = text.substr(kTag.size());
      std::uint64_t random = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), random);
      // "easy1,42" restores 42; "easy1,", "easy1,42x" and a number past 64 bits are refused before
      // easy_ is touched.
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return false;
      easy_.restore(random);
      return true;
    }
    case ComputerPlay::Classic:
      break;
  }
  return text == "classic";
}

Player& RunComputer::player() {
  switch (play_) {
    case ComputerPlay::Strong:
      return strong_;
    case ComputerPlay::Easy:
      return easy_;
    case ComputerPlay::Classic:
      break;
  }
  return classicComputer();
}

}  // namespace telva
