#pragma once
// The deck as the player sees it: shuffling with the game's random source, and a draw with its
// message, its pause and the new deck brought in when the old one has run through.

#include "game/context.hpp"

namespace telva {

// Shuffles slots 1..n of codes with the console's random source; n past the deck is a fault.
void shuffleDeck(Context& ctx, Deck& codes, int n);
// The side draws the next card of the deck, the deck renewed first when it has run through. A
// full hand (28 cards) takes no card and leaves the deck as it is; the message and the pause
// come all the same. True when a card went into the hand.
bool drawCard(Context& ctx, Side side);

}  // namespace telva
