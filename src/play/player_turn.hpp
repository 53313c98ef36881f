#pragma once

#include "game/context.hpp"

namespace telva {

enum class TurnOutcome {
  Played,
  PlayedMovesAgain,  // the card gives the player another move
  Passed,
};

// The player's turn: prompt, keys, until a card is accepted or the player passes. Esc ends the
// run through closeProgram.
TurnOutcome playerTurn(Context& ctx);
void showTurnPrompt(Context& ctx);

}  // namespace telva
