#pragma once

#include "game/context.hpp"

namespace telva {

// The slot of computerHand the computer would play, or 0 when it must draw.
int chooseComputerCard(GameState& state);
// The computer's move: plays a card (cardInPlay, computerPlayed = -1) or draws and maybe passes
// (playersTurn = -1).
void computerTurn(Context& ctx);

}  // namespace telva
