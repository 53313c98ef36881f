/*
 * Builds, shuffles and deals the deck, then moves single cards between deck, hands and play.
 * Dealing and drawing copy codes and leave the deck array as it is, so after a renewal the same
 * codes come round again and a hand can hold one twice. startHand sets the slot the next draw
 * reads, so it must run before drawCard.
 */
#include "rules/deck.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace telva {

namespace {

constexpr int kFirstTurnUpSlot = 2 * kDealtCards + 1;  // slot 15

// Closes the gap at `slot` (1..count), keeping the order, and marks the new end with 0.
void removeSlot(HandCards& hand, int slot) {
  for (int i = slot; i < hand.count; ++i) hand.cards[i] = hand.cards[i + 1];
  --hand.count;
  if (hand.count < kHandCapacity) hand.cards[hand.count + 1] = 0;
}

int firstSlotHolding(const HandCards& hand, CardCode code) {
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (hand.cards[i] == code) return i;
  return 0;
}

}  // namespace

void buildDeck(Deck& deck) {
  for (int i = 1; i <= kDeckSize; ++i) deck[i] = static_cast<CardCode>(i);
}

void shuffleDeck(Deck& codes, int n, UnitRandom& random) {
  if (n > kDeckSize) throw std::out_of_range("a shuffle past the end of the deck");
  for (int a = 1; a <= n; ++a) {
    int j = static_cast<int>(std::floor(random.next() * n + 1));
    if (j > n) j = n;  // next() stays below 1; guards the rounding of the product only
    std::swap(codes[a], codes[j]);
  }
}

void dealHands(Table& t) {
  t.player = HandCards{};
  t.computer = HandCards{};
  for (int i = 1; i <= kDealtCards; ++i) t.player.cards[i] = t.deck[i];
  t.player.count = kDealtCards;
  for (int i = 1; i <= kDealtCards; ++i) t.computer.cards[i] = t.deck[kDealtCards + i];
  t.computer.count = kDealtCards;

  int k = 0;
  // Each card turned down ends one slot further on: codes 26, 24, 5 in slots 15 to 17 become 5,
  // 26, 24. The bound stops the search at the deck's last slot.
  while (!isNumberCard(t.deck[kFirstTurnUpSlot]) && kFirstTurnUpSlot + k + 1 <= kDeckSize) {
    ++k;
    std::swap(t.deck[kFirstTurnUpSlot], t.deck[kFirstTurnUpSlot + k]);
  }
  t.cardInPlay = t.deck[kFirstTurnUpSlot];
}

void startHand(Table& t) {
  dealHands(t);
  t.nextDeckIndex = kFirstDrawSlot;
  t.played = PlayedCards{};
  t.notFollowed = {};
}

void dealGame(Table& t, UnitRandom& random) {
  buildDeck(t.deck);
  shuffleDeck(t.deck, kDeckSize, random);
  startHand(t);
}

DrawResult drawCard(Table& t, Side side) {
  HandCards& hand = t.hand(side);
  if (t.nextDeckIndex < 1 && hand.count < kHandCapacity)
    throw std::out_of_range("a draw before the deal");
  // The count goes in by value and the deck slot by reference, so the shared rule moves the
  // table's own draw position.
  return drawByTheRule(hand.count, t.nextDeckIndex,
                       [&](int slot) { hand.cards[++hand.count] = t.deck[slot]; });
}

void noteDraw(Table& t, Side side) {
  if (const auto colour = currentColour(t)) t.notFollowedBy(side).add(*colour);
}

int slotGivenUp(const HandCards& hand, Side side, int slot) {
  if (side == Side::Player && slot >= 1 && slot <= hand.count && slot <= kHandCapacity) return slot;
  // With code 40 in slots 2 and 5, the computer playing slot 5 gives up slot 2.
  return firstSlotHolding(hand, hand.cards[slot]);
}

void playFromHand(Table& t, Side side, int slot) {
  HandCards& hand = t.hand(side);
  const int given = slotGivenUp(hand, side, slot);
  // Read before removeSlot, which shifts the next card into this slot.
  t.cardInPlay = hand.cards[slot];
  // One card leaves: copies of the same code that came with a renewal stay.
  if (given != 0) {
    removeSlot(hand, given);
  } else if (hand.count >= 0 && hand.count < kHandCapacity) {
    hand.cards[hand.count + 1] = 0;
  }
  if (isCard(t.cardInPlay)) {
    ++t.played.times[t.cardInPlay];
    ++t.played.total;
    // Playing a colour shows the side held it, so an earlier failure to follow it no longer
    // counts.
    t.notFollowedBy(side).remove(colourOf(t.cardInPlay));
  }
}

}  // namespace telva
