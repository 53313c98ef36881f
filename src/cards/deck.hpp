#pragma once
// The deck as the player sees it: shuffling with the game's random source, and a draw with its
// message and pause. The notice of a new deck is the caller's, which can draw the board.

#include "cards/context.hpp"

namespace telva {

// Shuffles slots 1..n of codes with the console's random source; n past the deck is a fault.
void shuffleDeck(Context& ctx, Deck& codes, int n);
// True when the side's next draw brings in the deck again: it has run through and the hand has
// room (a full hand takes nothing, so it leaves the renewal to the next draw that takes a card).
bool drawRenewsDeck(const Table& table, Side side);
// The draw's message and pause, then the next card of the deck into the side's hand (the deck
// renewed first when it has run through). A full hand takes no card and leaves the deck as it is;
// the message and the pause come all the same. True when a card went into the hand.
bool drawFromDeck(Context& ctx, Side side);

}  // namespace telva
