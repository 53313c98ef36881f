#pragma once
// Follows the cards of a headless hand, for tests that play whole hands through the rules.

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "rules/deck.hpp"
#include "rules/hand_loop.hpp"
#include "rules/table.hpp"

namespace telva::testing {

// Follows every code through a hand: each one dealt or drawn from the deck must end up in a hand,
// in play or among the cards played before it, and nowhere else.
struct CardLedger {
  std::array<int, kDeckSize + 1> fromDeck{};
  std::array<int, kDeckSize + 1> playedOn{};  // went into play and was covered since

  void dealt(const Table& t) {
    for (int i = 1; i <= 2 * kDealtCards + 1; ++i) ++fromDeck[t.deck[i]];
  }
  void drawn(const Table& t, Side side) {
    if (t.hand(side).count >= kHandCapacity) return;
    const int next = t.nextDeckIndex > kDeckSize ? 1 : t.nextDeckIndex;
    ++fromDeck[t.deck[next]];
  }
  void covered(CardCode inPlay) { ++playedOn[inPlay]; }

  // Every action of a hand, as playHand offers it to an observer: plays are judged, cards
  // followed.
  int illegalPlays = 0;
  int renewals = 0;
  int colourNamedWild = 0;  // colours named as "Wild", which no card can follow
  void watch(const HandState& hand, const Action& a) {
    const Table& before = hand.table;
    if (const Play* p = std::get_if<Play>(&a)) {
      if (!mayBePlayed(before, hand.toMove(), p->slot)) ++illegalPlays;
      if (p->colour == Colour::Wild) ++colourNamedWild;
      covered(before.cardInPlay);
    } else if (std::holds_alternative<Draw>(a)) {
      if (before.nextDeckIndex > kDeckSize) ++renewals;
      drawn(before, hand.toMove());
    } else if (const NameColour* n = std::get_if<NameColour>(&a)) {
      if (n->colour == Colour::Wild) ++colourNamedWild;
    }
  }

  // Whether the card in `slot` may be played, worked out here from colours and faces alone rather
  // than by judge(), which the hand under test uses itself: a fault there must not hide here too.
  static bool mayBePlayed(const Table& t, Side side, int slot) {
    const HandCards& hand = t.hand(side);
    if (slot < 1 || slot > hand.count) return false;
    const CardCode card = hand.cards[slot];
    const bool wildInPlay = colourOf(t.cardInPlay) == Colour::Wild;
    const std::optional<Colour> follow =
        wildInPlay ? t.namedColour : std::optional<Colour>(colourOf(t.cardInPlay));
    switch (faceOf(card)) {
      case Face::Wild:
        return true;
      case Face::WildDrawFour:
        for (int i = 1; i <= hand.count; ++i)
          if (follow && colourOf(hand.cards[i]) == *follow) return false;
        return true;
      default:
        if (wildInPlay) return follow && colourOf(card) == *follow;
        return colourOf(card) == colourOf(t.cardInPlay) || faceOf(card) == faceOf(t.cardInPlay);
    }
  }

  // A hand played to its end: every move legal, no wild colour named, every card accounted for, the
  // winner's hand empty and the points those left in the loser's.
  void expectHandEnded(const Table& t, const HandResult& r) const {
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(illegalPlays, 0);
    EXPECT_EQ(colourNamedWild, 0);
    EXPECT_TRUE(balances(t));
    EXPECT_EQ(t.hand(r.winner).count, 0);
    const HandCards& loser = t.hand(opponentOf(r.winner));
    EXPECT_GT(loser.count, 0);
    EXPECT_EQ(r.points, handPoints(loser.cards, loser.count));
  }

  // Every code accounted for once for each time it left the deck.
  ::testing::AssertionResult balances(const Table& t) const {
    std::array<int, kDeckSize + 1> seen = playedOn;
    for (Side s : {Side::Player, Side::Computer})
      for (int i = 1; i <= t.hand(s).count; ++i) ++seen[t.hand(s).cards[i]];
    ++seen[t.cardInPlay];
    for (int c = 1; c <= kDeckSize; ++c)
      if (seen[c] != fromDeck[c])
        return ::testing::AssertionFailure()
               << "code " << c << " left the deck " << fromDeck[c] << " times, found " << seen[c];
    return ::testing::AssertionSuccess();
  }
};

// A whole hand from `table`, `first` in the player's seat, the ledger following every card from
// the deal on; the caller checks it (expectHandEnded) and reads its counts.
inline HandResult playFollowed(Table& table, Player& first, Player& second, CardLedger& ledger) {
  ledger.dealt(table);
  return playHand(table, first, second,
                  [&](const HandState& before, const Action& a) { ledger.watch(before, a); });
}

}  // namespace telva::testing
