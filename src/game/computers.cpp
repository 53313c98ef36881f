#include "game/computers.hpp"

#include <utility>

#include "rules/classic.hpp"
#include "rules/random.hpp"

namespace telva {

RunComputer::RunComputer(ComputerPlay play, ThinkingClock clock) : play_(play) {
  if (clock) strong_.thinkWithin(kGameThinkingSeconds, std::move(clock));
}

void RunComputer::seed(std::uint64_t runSeed) {
  const std::uint64_t thinking = StrongStrategy::seedForRun(runSeed);
  strong_.reseed(thinking);
  std::uint64_t easy = thinking;
  easy_.restore(splitMix(easy));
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
