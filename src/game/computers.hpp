#pragma once
// The computer of a run, as --computer chose it: one player kept for the whole run, seeded from
// the run's seed (never with the deal's own number) and, for the strong one, thinking within the
// game's time where a clock is given.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/options.hpp"
#include "rules/easy.hpp"
#include "rules/strong.hpp"

namespace telva {

class RunComputer {
 public:
  explicit RunComputer(ComputerPlay play, ThinkingClock clock = {});
  // Starts the run dealt from `runSeed`.
  void seed(std::uint64_t runSeed);
  Player& player();
  // What it keeps from one decision to the next, as a line of text for a saved run, and set back
  // from one: false, and nothing changed, for a line that is not this computer's.
  std::string stateText() const;
  bool restoreState(std::string_view text);

 private:
  ComputerPlay play_;
  StrongStrategy strong_;
  EasyStrategy easy_;
};

}  // namespace telva
