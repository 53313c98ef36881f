#pragma once

#include "game/context.hpp"

namespace telva {

// Draws slots 1..playerCount of playerHand, seven to a row, from the row of the text cursor.
void layOutHand(Context& ctx);

}  // namespace telva
