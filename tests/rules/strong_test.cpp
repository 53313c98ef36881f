// The strong computer: legal in every move, blind to what its side may not see, and sensible
// where one choice is plainly the right one.

#include "rules/strong.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "rules/classic.hpp"
#include "rules/deck.hpp"
#include "rules/first_legal.hpp"
#include "rules/headless.hpp"
#include "rules/judge.hpp"
#include "support/card_ledger.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::CardLedger;
using testing::code;

void give(HandCards& hand, std::initializer_list<CardCode> cards) {
  hand = HandCards{};
  for (CardCode c : cards) hand.cards[++hand.count] = c;
}

// The computer to move on `inPlay` with `hand`; the player holds five cards it cannot see.
Table computerToMove(std::initializer_list<CardCode> hand, CardCode inPlay) {
  Table t;
  Dealer(11).deal(t);
  give(t.computer, hand);
  give(t.player, {code('G', "1"), code('G', "2"), code('Y', "3"), code('Y', "4"), code('B', "6")});
  t.cardInPlay = inPlay;
  t.toMove = Side::Computer;
  return t;
}

int slotOf(const HandCards& hand, CardCode card) {
  for (int i = 1; i <= hand.count; ++i)
    if (hand.cards[i] == card) return i;
  return 0;
}

TEST(StrongComputer, EveryMoveOfManySeededHandsIsLegalEveryHandEndsAndTheCardsAreConserved) {
  StrongStrategy strong(3);
  StrongStrategy other(4);
  ClassicStrategy classic;
  FirstLegalStrategy first;
  Strategy* opponents[] = {&classic, &first, &other};
  Dealer dealer(21);
  int renewals = 0;
  for (int hand = 0; hand < 150; ++hand) {
    Table table;
    dealer.deal(table);
    // Some hands start near the end of the deck, so it comes round and codes repeat.
    if (hand % 5 == 0) table.nextDeckIndex = kDeckSize - 4;
    CardLedger ledger;
    ledger.dealt(table);
    const auto observe = [&](const Table& before, const Move& m) { ledger.watch(before, m); };
    Strategy& opponent = *opponents[hand % 3];
    // Seats alternate, so the strong computer moves first in half the hands.
    const bool strongFirst = hand % 2 == 0;
    const HandResult r = strongFirst ? playHand(table, strong, opponent, observe)
                                     : playHand(table, opponent, strong, observe);
    SCOPED_TRACE("hand " + std::to_string(hand));
    ledger.expectHandEnded(table, r);
    if (::testing::Test::HasFatalFailure()) return;
    renewals += ledger.renewals;
  }
  EXPECT_GT(renewals, 0);
}

// The strong computer thinks on a cut-down table of its own; played on by the classic order from
// any point of a hand, it must go exactly as the game's rules and the classic computer go.
TEST(StrongComputer, ItsPlayOutTableEndsEveryHandAsTheRulesAndClassicPlayDo) {
  ClassicStrategy classic;
  Dealer dealer(45);
  int renewed = 0;
  int cut = 0;
  for (int hand = 0; hand < 300; ++hand) {
    Table start;
    dealer.deal(start);
    // Some hands begin near the end of the deck, so that it comes round.
    if (hand % 4 == 0) start.nextDeckIndex = kDeckSize - hand % 7;
    // Positions under way: the classic game played some turns in, either side to move.
    std::vector<std::pair<Table, Side>> positions = {{start, Side::Player}};
    Table t = start;
    int seen = 0;
    playHand(t, classic, classic, [&](const Table& before, const Move& m) {
      if ((m.kind == Move::Kind::Play || m.kind == Move::Kind::Draw) &&
          before.drawn == TurnDraw::None && ++seen % 5 == 0)
        positions.emplace_back(before, m.side);
    });
    for (const auto& [position, side] : positions) {
      // A short limit too, so that a hand cut short leaves the same hands.
      for (int limit : {100000, 6}) {
        Table game = position;
        const HandResult r = playHand(game, classic, classic, {}, limit, side);
        const ClassicPlayOut fast = classicPlayOut(position, side, limit);
        SCOPED_TRACE("hand " + std::to_string(hand) + ", limit " + std::to_string(limit));
        ASSERT_EQ(fast.finished, r.finished);
        ASSERT_EQ(fast.turns, r.turns);
        EXPECT_EQ(fast.left[0], game.player.count);
        EXPECT_EQ(fast.left[1], game.computer.count);
        if (r.finished) {
          EXPECT_EQ(fast.winner, r.winner);
          EXPECT_EQ(fast.points, r.points);
        }
        cut += !r.finished;
        renewed += game.nextDeckIndex < position.nextDeckIndex;
      }
    }
  }
  EXPECT_GT(renewed, 0);
  EXPECT_GT(cut, 0);
}

// Positions from seeded hands where the computer is about to choose a card.
std::vector<Table> computerChoices(int wanted) {
  std::vector<Table> found;
  ClassicStrategy classic;
  Dealer dealer(33);
  while (static_cast<int>(found.size()) < wanted) {
    Table table;
    dealer.deal(table);
    playHand(table, classic, classic, [&](const Table& before, const Move& m) {
      const bool choosing = m.kind == Move::Kind::Play || m.kind == Move::Kind::Draw;
      if (choosing && m.side == Side::Computer && before.drawn == TurnDraw::None &&
          static_cast<int>(found.size()) < wanted)
        found.push_back(before);
    });
  }
  return found;
}

// The same table with everything the computer may not see made different: the player's cards
// and the order of the deck.
Table withOtherHiddenCards(const Table& t, std::uint64_t seed) {
  Table other = t;
  UnitRandom random;
  random.seed(seed);
  shuffleDeck(other.deck, kDeckSize, random);
  other.nextDeckIndex = t.nextDeckIndex % kDeckSize + 1;
  for (int i = 1; i <= other.player.count; ++i)
    other.player.cards[i] = static_cast<CardCode>(random.next() * kDeckSize + 1);
  return other;
}

TEST(StrongComputer, WhatItSeesAndWhatItChoosesDoNotDependOnTheOpponentsCardsOrTheDeck) {
  int withAChoice = 0;
  int hiddenDiffers = 0;
  int index = 0;
  for (const Table& seen : computerChoices(40)) {
    const Table hidden = withOtherHiddenCards(seen, 100 + index++);
    hiddenDiffers += !(hidden.player.cards == seen.player.cards && hidden.deck == seen.deck);
    const TableView a(seen, Side::Computer);
    const TableView b(hidden, Side::Computer);
    // Everything the view lets through is the same on both tables.
    ASSERT_EQ(a.hand().cards, b.hand().cards);
    ASSERT_EQ(a.hand().count, b.hand().count);
    ASSERT_EQ(a.cardInPlay(), b.cardInPlay());
    ASSERT_EQ(a.namedColour(), b.namedColour());
    ASSERT_EQ(a.currentColour(), b.currentColour());
    ASSERT_EQ(a.drawn(), b.drawn());
    ASSERT_EQ(a.opponentCount(), b.opponentCount());
    ASSERT_EQ(a.played().times, b.played().times);
    ASSERT_EQ(a.opponentNotFollowed(), b.opponentNotFollowed());

    int legal = 0;
    for (int slot = 1; slot <= seen.computer.count; ++slot)
      legal += judge(seen, Side::Computer, slot) == Verdict::Accepted;
    withAChoice += legal > 1;

    StrongStrategy onSeen(9);
    StrongStrategy onHidden(9);
    const std::optional<int> slot = onSeen.chooseCard(a);
    ASSERT_EQ(slot, onHidden.chooseCard(b));
    if (slot && isWildCode(seen.computer.cards[*slot])) {
      Table afterA = seen;
      Table afterB = hidden;
      playFromHand(afterA, Side::Computer, *slot);
      playFromHand(afterB, Side::Computer, *slot);
      EXPECT_EQ(onSeen.chooseColour(TableView(afterA, Side::Computer)),
                onHidden.chooseColour(TableView(afterB, Side::Computer)));
    }
  }
  EXPECT_EQ(hiddenDiffers, 40);
  EXPECT_GE(withAChoice, 10);  // positions where it had to weigh one card against another
}

TEST(StrongComputer, PlaysTheSkipBeforeItsLastNumberToGoOutAtOnce) {
  const CardCode skip = code('R', "S");
  const Table t = computerToMove({code('R', "5"), skip}, code('R', "3"));
  StrongStrategy strong;
  EXPECT_EQ(strong.chooseCard(TableView(t, Side::Computer)), slotOf(t.computer, skip));
}

// Blue is what it holds most of, the classic choice; yellow lets it go out at once: the Yellow
// Skip, the Blue Skip on it, then the blue 8.
TEST(StrongComputer, NamesTheColourThatTakesItOutRatherThanTheOneItHoldsMost) {
  const CardCode wild = code('X', "WD4");
  Table t = computerToMove({code('B', "S"), wild, code('Y', "S"), code('B', "8")}, code('R', "3"));
  EXPECT_EQ(classicColour(TableView(t, Side::Computer)), Colour::Blue);
  StrongStrategy strong;
  const std::optional<int> slot = strong.chooseCard(TableView(t, Side::Computer));
  ASSERT_EQ(slot, slotOf(t.computer, wild));
  playFromHand(t, Side::Computer, *slot);
  EXPECT_EQ(strong.chooseColour(TableView(t, Side::Computer)), Colour::Yellow);
}

TEST(StrongComputer, AColourWeighedWithOneWildCardIsNotNamedForAnother) {
  StrongStrategy strong;
  // It weighs the colour with the Wild it chooses here (blue, for its blue 1) ...
  const Table before = computerToMove({code('B', "W"), code('B', "1")}, code('R', "3"));
  ASSERT_EQ(strong.chooseCard(TableView(before, Side::Computer)), 1);
  // ... but the card in play is another wild card, drawn and played: it thinks again.
  Table drawnWild = computerToMove({code('G', "2"), code('G', "8")}, code('G', "WD4"));
  EXPECT_EQ(strong.chooseColour(TableView(drawnWild, Side::Computer)), Colour::Green);
}

TEST(StrongComputer, AfterItsDrawPlaysTheDrawnCardOnlyWhenItFollows) {
  struct Case {
    CardCode drawn;
    TurnDraw draw;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {code('R', "9"), TurnDraw::Took, 3},  // the colour
      {code('G', "3"), TurnDraw::Took, 3},  // the value
      {code('X', "W"), TurnDraw::Took, 3},  // a wild card
      {code('B', "2"), TurnDraw::Took, std::nullopt},
      {code('R', "9"), TurnDraw::HandFull, std::nullopt},  // nothing came: it passes
  };
  for (const Case& c : cases) {
    Table t = computerToMove({code('G', "8"), code('Y', "1"), c.drawn}, code('R', "3"));
    t.drawn = c.draw;
    StrongStrategy strong;
    EXPECT_EQ(strong.chooseCard(TableView(t, Side::Computer)), c.expected) << c.drawn;
  }
}

TEST(StrongComputer, DrawsWhenNothingFollowsAndKeepsItsWildDrawFourWhileItHoldsTheColour) {
  StrongStrategy strong;
  const Table none = computerToMove({code('B', "8"), code('Y', "1")}, code('G', "3"));
  EXPECT_EQ(strong.chooseCard(TableView(none, Side::Computer)), std::nullopt);
  const Table green =
      computerToMove({code('B', "8"), code('R', "WD4"), code('G', "8")}, code('G', "3"));
  EXPECT_EQ(strong.chooseCard(TableView(green, Side::Computer)), 3);
}

}  // namespace
}  // namespace telva
