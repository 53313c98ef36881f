// Building, shuffling and dealing the deck.

#include "rules/deck.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "console/faults.hpp"
#include "rules/card.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::TestGame;

// Puts `card` into deck slot `slot` by exchanging it with whatever is there, so the deck stays
// one of each code.
void place(Deck& deck, int slot, CardCode card) {
  // Slot 0 is unused, so the search begins at slot 1. The card must already be in the deck, since
  // the result is dereferenced without a check for end. Placing different cards in successive
  // slots never disturbs an earlier one, because the search cannot land on a slot that already
  // holds another placed card.
  const auto at = std::find(deck.begin() + 1, deck.end(), card);
  std::swap(deck[slot], *at);
}

// Cards are plain codes from 1 to kDeckSize, so an unshuffled deck is its own index. The tests
// below lean on this when they compare against a freshly built deck.
TEST(BuildDeck, SlotIHoldsCodeI) {
  Deck d{};
  buildDeck(d);
  for (int i = 1; i <= kDeckSize; ++i) EXPECT_EQ(d[i], i);
}

// Pins the exact algorithm, not just that the cards move: a second generator with the same seed
// repeats the exchanges by hand, and both the decks and the next random numbers must agree.
TEST(ShuffleDeck, ExchangesEachSlotWithOneDrawnFromTheWholeRange) {
  TestGame g;
  g.state.random.seed(1234);
  UnitRandom replay;
  replay.seed(1234);

  Deck expected{};
  buildDeck(expected);
  for (int a = 1; a <= kDeckSize; ++a) {
    // Truncating and adding one maps a draw of 0 to slot 1 and a draw just under 1 to kDeckSize.
    // The partner comes from the whole range, so it may lie before slot a or be slot a itself.
    const int j = static_cast<int>(replay.next() * kDeckSize) + 1;
    std::swap(expected[a], expected[j]);
  }
  Deck d{};
  buildDeck(d);
  shuffleDeck(d, kDeckSize, g.state.random);
  EXPECT_EQ(d, expected);
  // One draw per slot, no more.
  EXPECT_EQ(g.state.random.next(), replay.next());
}

// With n = 1 the partner is always slot 1, so the deck stays as built, yet the shuffle still takes
// a random number for that slot.
TEST(ShuffleDeck, OneSlotIsExchangedWithItself) {
  TestGame g;
  g.state.random.seed(7);
  UnitRandom replay;
  replay.seed(7);
  Deck d{};
  buildDeck(d);
  shuffleDeck(d, 1, g.state.random);
  Deck untouched{};
  buildDeck(untouched);
  EXPECT_EQ(d, untouched);
  // Skips the one number the shuffle used, so that the two generators are level again for the
  // comparison.
  replay.next();
  EXPECT_EQ(g.state.random.next(), replay.next());
}

TEST(ShuffleDeck, BelowOneDoesNothing) {
  // Zero is the edge, and the negative counts show that the size is not taken as a large unsigned
  // number.
  for (int n : {0, -1, -108}) {
    TestGame g;
    g.state.random.seed(7);
    UnitRandom replay;
    replay.seed(7);
    Deck d{};
    buildDeck(d);
    shuffleDeck(d, n, g.state.random);
    Deck untouched{};
    buildDeck(untouched);
    EXPECT_EQ(d, untouched) << n;
    EXPECT_EQ(g.state.random.next(), replay.next()) << "no random number taken for " << n;
  }
}

// kDeckSize + 1 is the first count that reaches past the last slot. The deck can stay all zero
// because the fault depends on the count alone.
TEST(ShuffleDeck, MoreSlotsThanTheDeckIsAFault) {
  TestGame g;
  Deck d{};
  // The run reports it as fault 9, a slot out of range.
  EXPECT_THROW(shuffleDeck(d, kDeckSize + 1, g.state.random), std::out_of_range);
}

// Exchanging with the whole range on every step does not give every order equally often: of the
// 27 equally likely paths over three slots, the orders 132, 213 and 231 come from five each and
// 123, 312 and 321 from four. A shuffle over a..n would give each order 1/6.
TEST(ShuffleDeck, ThreeSlotsShowTheWholeRangeBias) {
  TestGame g;
  g.state.random.seed(99);
  std::map<std::string, int> seen;
  // 54000 rounds are 2000 for each of the 27 paths, so an order reached by four paths is expected
  // 8000 times and one reached by five 10000 times.
  constexpr int kRounds = 54000;
  for (int r = 0; r < kRounds; ++r) {
    Deck d{};
    d[1] = 1;
    d[2] = 2;
    d[3] = 3;
    shuffleDeck(d, 3, g.state.random);
    ++seen[std::to_string(d[1]) + std::to_string(d[2]) + std::to_string(d[3])];
  }
  const std::map<std::string, int> paths = {{"123", 4}, {"132", 5}, {"213", 5},
                                            {"231", 5}, {"312", 4}, {"321", 4}};
  // All six orders must turn up, and nothing else, before their counts are compared.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, outOf27] : paths) {
    const double expected = kRounds * outOf27 / 27.0;
    // The margin is 400 around 8000 and 500 around 10000. An even shuffle would give about 9000
    // for each order, outside both, so the test tells the two apart.
    EXPECT_NEAR(seen[order], expected, 0.05 * expected) << order;
  }
}

// The cards within one case must differ, or placing the second copy would pull the first out of
// its slot.
struct DealCase {
  const char* what;
  std::vector<CardCode> fromSlot15;  // placed in slots 15, 16, ...
  CardCode inPlay;
  std::vector<CardCode> afterSlot15;  // expected in slots 16, 17, ... after the deal
};

// The first number card goes to slot 15 and the word cards before it each move one slot on,
// keeping their order. W, D2, 5 in slots 15 to 17 becomes 5, W, D2.
TEST(DealHands, WordCardsTurnedUpArePushedForward) {
  const CardCode w = code('B', "W"), d2 = code('R', "D2"), five = code('G', "5");
  const DealCase cases[] = {
      {"a number card at 15 moves nothing",
       {code('R', "7"), code('B', "S"), code('Y', "2")},
       code('R', "7"),
       {code('B', "S"), code('Y', "2")}},
      {"W, D2, 5", {w, d2, five}, five, {w, d2}},
      {"a run of every kind of word card",
       {code('Y', "S"), code('G', "R"), code('R', "WD4"), code('B', "D2"), code('Y', "W"),
        code('G', "3"), code('B', "8")},
       code('G', "3"),
       {code('Y', "S"), code('G', "R"), code('R', "WD4"), code('B', "D2"), code('Y', "W"),
        code('B', "8")}},
      {"a zero counts as a number", {code('Y', "0"), w}, code('Y', "0"), {w}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame g;
    buildDeck(g.state.hand.table.deck);
    for (std::size_t i = 0; i < c.fromSlot15.size(); ++i)
      place(g.state.hand.table.deck, 15 + static_cast<int>(i), c.fromSlot15[i]);
    const Deck before = g.state.hand.table.deck;

    dealHands(g.state.hand.table);

    EXPECT_EQ(g.state.hand.table.cardInPlay, c.inPlay);
    EXPECT_EQ(g.state.hand.table.deck[15], c.inPlay);
    for (std::size_t i = 0; i < c.afterSlot15.size(); ++i)
      EXPECT_EQ(g.state.hand.table.deck[16 + i], c.afterSlot15[i]) << "slot " << 16 + i;
    // Nothing outside the turned-up run changes.
    const int runEnd = 15 + static_cast<int>(c.fromSlot15.size());
    // Three placed cards leave out slots 15 to 17; slots 1 to 14 and 18 onward must match the copy
    // taken before the deal.
    for (int i = 1; i <= kDeckSize; ++i) {
      if (i >= 15 && i < runEnd) continue;
      EXPECT_EQ(g.state.hand.table.deck[i], before[i]) << "slot " << i;
    }
  }
}

TEST(DealHands, AllThirtyTwoWordCardsInARowEndBehindTheFirstNumber) {
  TestGame g;
  buildDeck(g.state.hand.table.deck);
  std::vector<CardCode> words;
  for (int c = 1; c <= kDeckSize; ++c) {
    if (!isNumberCard(static_cast<CardCode>(c))) words.push_back(static_cast<CardCode>(c));
  }
  ASSERT_EQ(words.size(), 32u);
  for (std::size_t i = 0; i < words.size(); ++i)
    place(g.state.hand.table.deck, 15 + int(i), words[i]);
  // The 32 word cards fill slots 15 to 46, so slot 47 must hold a number. It is read before the
  // deal, which moves that card to slot 15.
  const CardCode number = g.state.hand.table.deck[47];

  dealHands(g.state.hand.table);

  EXPECT_EQ(g.state.hand.table.cardInPlay, number);
  for (std::size_t i = 0; i < words.size(); ++i)
    EXPECT_EQ(g.state.hand.table.deck[16 + i], words[i]);
}

TEST(DealHands, SevenCardsEachFromTheTopOfTheDeck) {
  TestGame g;
  buildDeck(g.state.hand.table.deck);
  // Leftovers of an earlier game must not survive the deal.
  g.state.hand.table.player.cards.fill(99);
  g.state.hand.table.computer.cards.fill(99);
  g.state.hand.table.player.count = 20;
  g.state.hand.table.computer.count = 3;

  dealHands(g.state.hand.table);

  EXPECT_EQ(g.state.hand.table.player.count, 7);
  EXPECT_EQ(g.state.hand.table.computer.count, 7);
  // The deal goes in blocks, not card by card in turn: slots 1 to 7 to the player, 8 to 14 to the
  // computer.
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(g.state.hand.table.player.cards[i], g.state.hand.table.deck[i]);
    EXPECT_EQ(g.state.hand.table.computer.cards[i], g.state.hand.table.deck[7 + i]);
  }
  // The slots past the seventh must be cleared to 0, or the 99s put in above would show.
  for (int i = 8; i <= kHandCapacity; ++i) {
    EXPECT_EQ(g.state.hand.table.player.cards[i], 0) << i;
    EXPECT_EQ(g.state.hand.table.computer.cards[i], 0) << i;
  }
}

TEST(DealHands, EverySeedDealsEachCodeOnceAndANumberInPlay) {
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    TestGame g;
    g.state.random.seed(seed);
    buildDeck(g.state.hand.table.deck);
    shuffleDeck(g.state.hand.table.deck, kDeckSize, g.state.random);
    dealHands(g.state.hand.table);
    // Two hands of seven and the card in play use up slots 1 to 15, so the undealt cards counted
    // below start at 16.
    g.state.hand.table.nextDeckIndex = 16;

    std::array<int, kDeckSize + 1> seen{};
    for (int i = 1; i <= g.state.hand.table.player.count; ++i)
      ++seen.at(g.state.hand.table.player.cards[i]);
    for (int i = 1; i <= g.state.hand.table.computer.count; ++i)
      ++seen.at(g.state.hand.table.computer.cards[i]);
    ++seen.at(g.state.hand.table.cardInPlay);
    for (int i = g.state.hand.table.nextDeckIndex; i <= kDeckSize; ++i)
      ++seen.at(g.state.hand.table.deck[i]);
    for (int c = 1; c <= kDeckSize; ++c) ASSERT_EQ(seen[c], 1) << "code " << c << " seed " << seed;
    // A count here would mean that an empty slot lay within a hand's count.
    ASSERT_EQ(seen[0], 0) << "seed " << seed;

    ASSERT_TRUE(isNumberCard(g.state.hand.table.cardInPlay)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace telva
