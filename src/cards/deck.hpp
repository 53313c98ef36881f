#pragma once
// Shuffle, deal, draw with deck renewal, and taking played cards out of the hands.

#include "game/context.hpp"

namespace telva {

// Sets deck slot i to code i for i = 1..108.
void buildDeck(Deck& deck);
// Shuffles slots 1..n of codes in place (each slot exchanged with a slot drawn from the whole
// range).
void shuffleDeck(Context& ctx, Deck& codes, int n);
// Deals seven cards to each hand and turns up the first card in play, a number card.
void dealHands(Context& ctx, Hand& playerHand, Hand& computerHand);
// Moves the card at nextDeckIndex into the hand of the side named by playersTurn, renewing the
// deck first when it has run through. A full hand (28 cards) takes no card and leaves the deck
// as it is; the message and the pause come all the same. True when a card went into the hand.
bool drawCard(Context& ctx);
// Take exactly one card, cardInPlay, out of a hand: for the player the one in slot cursorIndex
// (the slot that was played), for the computer the first slot holding it. The order is kept and
// the slot after the last card becomes 0.
void removeFromPlayerHand(Context& ctx, Hand& hand);
void removeFromComputerHand(Context& ctx);

}  // namespace telva
