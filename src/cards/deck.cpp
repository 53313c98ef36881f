#include "cards/deck.hpp"

namespace telva {
// Placeholder until the cards subsystem lands.
void buildDeck(Deck&) {}
void shuffleDeck(Context&, Deck&, int) {}
void dealHands(Context&, Hand&, Hand&) {}
void drawCard(Context&) {}
void removeFromPlayerHand(Context&, Hand&) {}
void removeFromComputerHand(Context&) {}
}  // namespace telva
