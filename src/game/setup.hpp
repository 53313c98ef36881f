#pragma once

#include "game/state.hpp"
#include "screen/context.hpp"

namespace telva {

// Deals a new game and draws its first board.
void setUpGame(Context& ctx, Tally& tally);

}  // namespace telva
