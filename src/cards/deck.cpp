#include "cards/deck.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "cards/card.hpp"
#include "console/faults.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

constexpr int kDealtCards = 7;
constexpr int kFirstTurnUpSlot = 2 * kDealtCards + 1;  // slot 15
constexpr int kRenewalToneHz = 220;
constexpr double kRenewalSeconds = 2.0;
constexpr double kDrawSeconds = 0.5;
constexpr int kHeaderBlanks = 65;
constexpr int kDrawMessageBlanks = 40;
const std::string kRenewalText = "Bringing in a new deck . . . .";
const std::string kDrawText = "Drawing a card . . . .";

void renewDeck(Context& ctx) {
  Console& con = ctx.con;
  con.tone(kRenewalToneHz, 1);  // sounds even with the prompt beeps off
  con.setColor(color::kLightMagenta, color::kBlack);
  con.setCursor(kHeaderRow, 1);
  con.putText(std::string(kHeaderBlanks, ' '));
  con.setCursor(kHeaderRow, 1);
  con.putText(kRenewalText);
  con.waitSeconds(kRenewalSeconds);
  con.setCursor(kHeaderRow, 1);
  con.putText(std::string(kHeaderBlanks, ' '));
  drawHeader(ctx);
  // Not reshuffled: the same order comes round again, so a hand may end up with a code twice.
  ctx.state.nextDeckIndex = 1;
}

// Closes the gap at `slot` (1..count), keeping the order, and marks the new end with 0.
void removeSlot(Hand& hand, std::int16_t& count, int slot) {
  for (int i = slot; i < count; ++i) hand[i] = hand[i + 1];
  --count;
  if (count < kHandCapacity) hand[count + 1] = 0;
}

int firstSlotHolding(const Hand& hand, int count, CardCode code) {
  for (int i = 1; i <= count && i <= kHandCapacity; ++i)
    if (hand[i] == code) return i;
  return 0;
}

// One card leaves the hand: the one in `preferredSlot` when it holds the card in play, else the
// first slot holding it. Copies of the same code that came with a renewal stay.
void removeCardInPlay(GameState& s, Hand& hand, std::int16_t& count, int preferredSlot) {
  int slot = 0;
  if (preferredSlot >= 1 && preferredSlot <= count && preferredSlot <= kHandCapacity &&
      hand[preferredSlot] == s.cardInPlay) {
    slot = preferredSlot;
  } else {
    slot = firstSlotHolding(hand, count, s.cardInPlay);
  }
  if (slot != 0) {
    removeSlot(hand, count, slot);
  } else if (count >= 0 && count < kHandCapacity) {
    hand[count + 1] = 0;
  }
}

}  // namespace

void buildDeck(Deck& deck) {
  for (int i = 1; i <= kDeckSize; ++i) deck[i] = static_cast<CardCode>(i);
}

void shuffleDeck(Context& ctx, Deck& codes, int n) {
  if (n > kDeckSize) throw Fault(fault::kSubscript, "shuffleDeck past the end of the deck");
  // Every step exchanges with a slot from the whole range 1..n, the step's own slot included.
  for (int a = 1; a <= n; ++a) {
    int j = static_cast<int>(std::floor(ctx.con.randomUnit() * n + 1));
    if (j > n) j = n;  // randomUnit stays below 1; guards the rounding of the product only
    std::swap(codes[a], codes[j]);
  }
}

void dealHands(Context& ctx, Hand& playerHand, Hand& computerHand) {
  GameState& s = ctx.state;
  playerHand.fill(0);
  computerHand.fill(0);
  for (int i = 1; i <= kDealtCards; ++i) playerHand[i] = s.deck[i];
  s.playerCount = kDealtCards;
  for (int i = 1; i <= kDealtCards; ++i) computerHand[i] = s.deck[kDealtCards + i];
  s.computerCount = kDealtCards;

  // Word cards turned up move on down the pile until a number card lies in slot 15.
  int k = 0;
  for (;;) {
    cardName(s, s.deck[kFirstTurnUpSlot]);
    if (isNumberToken(s.valueToken) || kFirstTurnUpSlot + k + 1 > kDeckSize) break;
    ++k;
    std::swap(s.deck[kFirstTurnUpSlot], s.deck[kFirstTurnUpSlot + k]);
  }
  s.cardInPlay = s.deck[kFirstTurnUpSlot];
}

bool drawCard(Context& ctx) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  const int row = con.cursorRow();
  const int column = con.cursorColumn();

  const bool toPlayer = s.playersTurn != 0;
  Hand& hand = toPlayer ? s.playerHand : s.computerHand;
  std::int16_t& count = toPlayer ? s.playerCount : s.computerCount;
  // A full hand takes nothing, so the deck is left as it is, renewal included: the next draw
  // that does take a card brings in the new deck.
  const bool takes = count < kHandCapacity;

  if (takes && s.nextDeckIndex > kDeckSize) renewDeck(ctx);
  if (takes && s.nextDeckIndex < 1) throw Fault(fault::kSubscript, "drawCard before the deal");

  con.setCursor(kMessageRow, 1);
  con.setColor(toPlayer ? color::kYellow : color::kLightCyan, color::kBlack);
  con.putText(kDrawText + std::string(kDrawMessageBlanks, ' '));
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(kDrawSeconds);

  if (takes) {
    ++count;
    hand[count] = s.deck[s.nextDeckIndex];
    ++s.nextDeckIndex;
  }
  con.restoreCursor(row, column);
  return takes;
}

void removeFromPlayerHand(Context& ctx, Hand& hand) {
  GameState& s = ctx.state;
  removeCardInPlay(s, hand, s.playerCount, s.cursorIndex);
}

void removeFromComputerHand(Context& ctx) {
  GameState& s = ctx.state;
  removeCardInPlay(s, s.computerHand, s.computerCount, 0);
}

}  // namespace telva
