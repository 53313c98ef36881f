#pragma once
// The deck and the hands as the rules see them: shuffle, deal, draw, play a card out of a hand.
// Nothing here shows anything; the hand (hand.hpp) puts these steps together.

#include "rules/random.hpp"
#include "rules/table.hpp"

namespace telva {

inline constexpr int kDealtCards = 7;
inline constexpr int kFirstDrawSlot = 2 * kDealtCards + 2;  // after both hands and the turn-up

// Sets deck slot i to code i for i = 1..108.
void buildDeck(Deck& deck);
// Shuffles slots 1..n in place: each slot is exchanged with one drawn from the whole range, its
// own included. An n past the deck is a fault: std::out_of_range.
void shuffleDeck(Deck& codes, int n, UnitRandom& random);
// Seven cards to each hand from the top of the deck, and the first card in play, a number card:
// word cards turned up move on down the pile until a number card lies in slot 15.
void dealHands(Table& table);
// A fresh hand from a shuffled deck: dealt and the record cleared.
void startHand(Table& table);

// A new game's deck built, shuffled from `random` and dealt, as every game of a run starts.
void dealGame(Table& table, UnitRandom& random);
// A draw for a side: a full hand takes nothing and leaves the deck as it is; a deck that has run
// through comes in again first. A draw before the deal is a fault: std::out_of_range.
struct DrawResult {
  bool renewed = false;
  bool took = false;
};
DrawResult drawCard(Table& table, Side side);
// The same rule for any hand: `held` cards, the deck slot the next draw takes, and take(slot)
// putting that slot's card into the hand. The strong computer's play-outs draw through it too.
template <typename Take>
constexpr DrawResult drawByTheRule(int held, int& nextDeckIndex, Take take) {
  DrawResult r;
  if (held >= kHandCapacity) return r;
  if (nextDeckIndex > kDeckSize) {
    nextDeckIndex = 1;  // not reshuffled: the same order comes round again
    r.renewed = true;
  }
  take(nextDeckIndex++);
  r.took = true;
  return r;
}

// A side draws because it would not or could not follow: the colour it did not follow goes on
// the record the other side may read.
void noteDraw(Table& table, Side side);
// The slot a card played from `slot` of the side's hand leaves: the player's hand gives up that
// very slot; the computer's hand gives up the first slot holding the same code (0: none holds it).
int slotGivenUp(const HandCards& hand, Side side, int slot);
// The card in `slot` of the side's hand goes into play and onto the record, out of the slot
// slotGivenUp() names.
void playFromHand(Table& table, Side side, int slot);

}  // namespace telva
