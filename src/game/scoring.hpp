#pragma once

#include "game/context.hpp"

namespace telva {

// Names the winner, scores the hand, shows the totals and asks "Play again?".
void endOfHand(Context& ctx);

}  // namespace telva
