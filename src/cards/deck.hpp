#pragma once
// Shuffle, deal, draw with deck renewal, and taking played cards out of the hands.

#include "game/context.hpp"

namespace telva {

// Sets deck slot i to code i for i = 1..108.
void buildDeck(Deck& deck);
// Shuffles slots 1..n of codes in place (each slot exchanged with a slot drawn from the whole range).
void shuffleDeck(Context& ctx, Deck& codes, int n);
// Deals seven cards to each hand and turns up the first card in play, a number card.
void dealHands(Context& ctx, Hand& playerHand, Hand& computerHand);
// Moves the card at nextDeckIndex into the hand of the side named by playersTurn.
void drawCard(Context& ctx);
// Take out the card just played (one card: see deck.cpp).
void removeFromPlayerHand(Context& ctx, Hand& hand);
void removeFromComputerHand(Context& ctx);

}  // namespace telva
