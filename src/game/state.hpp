#pragma once
// The state of one run: the board's, and the tally of the games played.

#include "rules/hand_loop.hpp"
#include "screen/board_state.hpp"

namespace telva {

// Counted on for the whole run; a long run would overflow 16 bits.
struct Tally {
  int gameNumber = 0;
  int handScore = 0;
  int playerTotal = 0;
  int computerTotal = 0;
  int playerWins = 0;
  int computerWins = 0;
};

// A finished hand added to the tally: its points go to its winner.
void scoreInto(Tally& tally, const HandResult& hand);

struct GameState : BoardState {
  Tally tally;
};

}  // namespace telva
