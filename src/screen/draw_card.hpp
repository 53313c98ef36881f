#pragma once

#include "cards/context.hpp"

namespace telva {

// A draw as the player sees it: when the deck has run through, the notice of a new deck on the
// header row first, then the draw's message and pause. True when a card went into the hand.
bool drawCard(Context& ctx, Side side);

}  // namespace telva
