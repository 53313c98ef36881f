#pragma once
// Shuffling with the game's random source.

#include "cards/context.hpp"

namespace telva {

// Shuffles slots 1..n of codes with the run's random source; n past the deck is a fault.
void shuffleDeck(Context& ctx, Deck& codes, int n);

}  // namespace telva
