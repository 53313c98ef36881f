#pragma once
// The state of one run: the hand under way, the run's random source, the settings and the tally
// (the run itself, one value), and beside it what the board has drawn where.

#include "rules/hand.hpp"
#include "rules/hand_loop.hpp"
#include "rules/random.hpp"
#include "screen/context.hpp"

namespace telva {

// Counted on for the whole run; a long run would overflow 16 bits.
struct Tally {
  bool operator==(const Tally&) const = default;
  int gameNumber = 0;
  int handScore = 0;
  int playerTotal = 0;
  int computerTotal = 0;
  int playerWins = 0;
  int computerWins = 0;
};

// A finished hand added to the tally: its points go to its winner.
void scoreInto(Tally& tally, const HandResult& hand);

// The run: everything that decides what comes next, and nothing of how it was drawn.
struct RunState {
  HandState hand;
  UnitRandom random;  // the run's: the title's cards and every deal
  Settings settings;
  Tally tally;
};

struct GameState : RunState, BoardDrawn {};

// The board's drawing for the run: its console, what it drew, the run's settings.
inline Context boardOf(GameState& state, Console& con) {
  return Context{con, state, state.settings};
}

}  // namespace telva
