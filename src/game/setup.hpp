#pragma once

#include "console/console.hpp"
#include "game/state.hpp"

namespace telva {

// The title's cards: the first of a deck shuffled by the run's random source, before its first
// deal.
const HandCards& dealTitleCards(RunState& run);
// Deals a new game and draws its first board.
void setUpGame(GameState& state, Console& con);
// The board of a game taken up from a saved run, as it stood, with `line` ("Back to your run of
// ...") shown and said a while before the game goes on.
void drawTakenUpBoard(GameState& state, Console& con, const std::string& line);

}  // namespace telva
