// The strong computer: legal in every move, blind to what its side may not see, and sensible
// where one choice is plainly the right one.

#include "rules/strong.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "rules/classic.hpp"
#include "rules/deck.hpp"
#include "rules/first_legal.hpp"
#include "rules/hand_loop.hpp"
#include "rules/judge.hpp"
#include "rules/playout_order.hpp"
#include "rules/playout_policy.hpp"
#include "support/card_ledger.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::CardLedger;
using testing::code;
using testing::give;
using testing::playFollowed;

// The computer to move on `inPlay` with `hand`; the player holds five cards it cannot see.
Table computerToMove(std::initializer_list<CardCode> hand, CardCode inPlay) {
  Table t;
  Dealer(11).deal(t);
  give(t.computer, hand);
  give(t.player, {code('G', "1"), code('G', "2"), code('Y', "3"), code('Y', "4"), code('B', "6")});
  t.cardInPlay = inPlay;
  return t;
}

// The slot a decision plays, or none for a draw or a pass.
std::optional<int> slotPlayed(const Decision& d) {
  const Play* p = d ? std::get_if<Play>(&*d) : nullptr;
  return p ? std::optional<int>(p->slot) : std::nullopt;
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
  Player* opponents[] = {&classic, &first, &other};
  Dealer dealer(21);
  int renewals = 0;
  for (int hand = 0; hand < 150; ++hand) {
    Table table;
    dealer.deal(table);
    // Some hands start near the end of the deck, so it comes round and codes repeat.
    if (hand % 5 == 0) table.nextDeckIndex = kDeckSize - 4;
    CardLedger ledger;
    Player& opponent = *opponents[hand % 3];
    // Seats alternate, so the strong computer moves first in half the hands.
    const bool strongFirst = hand % 2 == 0;
    const HandResult r = strongFirst ? playFollowed(table, strong, opponent, ledger)
                                     : playFollowed(table, opponent, strong, ledger);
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
    playHand(t, classic, classic, [&](const HandState& before, const Action&) {
      if (before.phase() == Phase::Move && ++seen % 5 == 0)
        positions.emplace_back(before.table, before.toMove());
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

// The same position with everything the computer may not see made different: the player's cards
// and the order of the deck.
HandState withOtherHiddenCards(const HandState& h, std::uint64_t seed) {
  HandState other = h;
  Table& t = other.table;
  UnitRandom random;
  random.seed(seed);
  shuffleDeck(t.deck, kDeckSize, random);
  t.nextDeckIndex = h.table.nextDeckIndex % kDeckSize + 1;
  for (int i = 1; i <= t.player.count; ++i)
    t.player.cards[i] = static_cast<CardCode>(random.next() * kDeckSize + 1);
  return other;
}

TEST(StrongComputer, WhatItSeesAndWhatItChoosesDoNotDependOnTheOpponentsCardsOrTheDeck) {
  int withAChoice = 0;
  int hiddenDiffers = 0;
  int index = 0;
  ClassicStrategy classic;
  // Deep enough into each hand for the record to say something of the player's cards.
  for (const HandState& seen : testing::computerTurns(classic, classic, 33, 40, 6)) {
    const HandState hidden = withOtherHiddenCards(seen, 100 + index++);
    hiddenDiffers += !(hidden.table.player.cards == seen.table.player.cards &&
                       hidden.table.deck == seen.table.deck);
    const TableView a(seen);
    const TableView b(hidden);
    ASSERT_EQ(a.side(), Side::Computer);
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
    ASSERT_EQ(a.seen().size(), b.seen().size());

    int legal = 0;
    for (int slot = 1; slot <= seen.table.computer.count; ++slot)
      legal += judge(seen.table, Side::Computer, slot) == Verdict::Accepted;
    withAChoice += legal > 1;

    StrongStrategy onSeen(9);
    StrongStrategy onHidden(9);
    // The card and, for a wild card, its colour.
    ASSERT_EQ(onSeen.choose(a), onHidden.choose(b));
  }
  EXPECT_EQ(hiddenDiffers, 40);
  EXPECT_GE(withAChoice, 10);  // positions where it had to weigh one card against another
}

TEST(StrongComputer, PlaysTheSkipBeforeItsLastNumberToGoOutAtOnce) {
  const CardCode skip = code('R', "S");
  const Table t = computerToMove({code('R', "5"), skip}, code('R', "3"));
  StrongStrategy strong;
  EXPECT_EQ(slotPlayed(strong.choose(TableView(t, Side::Computer))), slotOf(t.computer, skip));
}

// Blue is what it holds most of, the classic choice; yellow lets it go out at once: the Yellow
// Skip, the Blue Skip on it, then the blue 8.
TEST(StrongComputer, NamesTheColourThatTakesItOutRatherThanTheOneItHoldsMost) {
  const CardCode wild = code('X', "WD4");
  const Table t =
      computerToMove({code('B', "S"), wild, code('Y', "S"), code('B', "8")}, code('R', "3"));
  EXPECT_EQ(classicColour(TableView(t, Side::Computer)), Colour::Blue);
  StrongStrategy strong;
  const Decision d = strong.choose(TableView(t, Side::Computer));
  EXPECT_EQ(d, Decision(Play{slotOf(t.computer, wild), Colour::Yellow}));
}

// A wild card it drew is played with a colour weighed on its own; so is one whose colour is
// asked for after it went into play.
TEST(StrongComputer, AWildCardDrawnOrPlayedWithoutItsColourHasItWeighedOnItsOwn) {
  StrongStrategy strong;
  const Table drawn =
      computerToMove({code('G', "2"), code('G', "8"), code('B', "WD4")}, code('R', "3"));
  EXPECT_EQ(strong.choose(TableView(drawn, Side::Computer, TurnDraw::Took)),
            Decision(Play{3, Colour::Green}));
  const Table played = computerToMove({code('G', "2"), code('G', "8")}, code('G', "WD4"));
  EXPECT_EQ(strong.choose(TableView(played, Side::Computer, TurnDraw::None, true)),
            Decision(NameColour{Colour::Green}));
}

// After its draw it may play any card the rules take, or keep them all and pass; with nothing
// that follows it passes, and where a card takes it out it plays it.
TEST(StrongComputer, AfterItsDrawPlaysOnlyWhatTheRulesTakeAndPassesWhenNothingFollows) {
  struct Case {
    std::initializer_list<CardCode> hand;  // the drawn card last
    TurnDraw draw;
    const char* expected;  // "pass", "play" (a card the rules take, or a pass), or "out"
  };
  const Case cases[] = {
      {{code('G', "8"), code('Y', "1"), code('B', "2")}, TurnDraw::Took, "pass"},
      {{code('G', "8"), code('Y', "1"), code('B', "2")}, TurnDraw::HandFull, "pass"},
      {{code('G', "8"), code('Y', "1"), code('R', "9")}, TurnDraw::Took, "play"},  // the colour
      {{code('G', "8"), code('Y', "1"), code('G', "3")}, TurnDraw::Took, "play"},  // the value
      {{code('G', "8"), code('Y', "1"), code('X', "W")}, TurnDraw::Took, "play"},
      {{code('Y', "1"), code('R', "9")}, TurnDraw::HandFull, "play"},  // a card it held before
      // The Red Skip drawn gives another move, in which the red 9 takes it out.
      {{code('R', "9"), code('R', "S")}, TurnDraw::Took, "out"},
  };
  for (const Case& c : cases) {
    const Table t = computerToMove(c.hand, code('R', "3"));
    SCOPED_TRACE(t.computer.cards[t.computer.count]);
    StrongStrategy strong;
    const Decision d = strong.choose(TableView(t, Side::Computer, c.draw));
    ASSERT_TRUE(d);
    const std::optional<int> slot = slotPlayed(d);
    if (std::string_view(c.expected) == "pass") {
      EXPECT_EQ(d, Decision(Pass{}));
    } else if (std::string_view(c.expected) == "out") {
      EXPECT_EQ(slot, 2) << "the Skip first";
    } else if (slot) {
      EXPECT_EQ(judge(t, Side::Computer, *slot), Verdict::Accepted);
    } else {
      EXPECT_EQ(d, Decision(Pass{}));
    }
  }
}

TEST(StrongComputer, DrawsWhenNothingFollowsAndKeepsItsWildDrawFourWhileItHoldsTheColour) {
  StrongStrategy strong;
  const Table none = computerToMove({code('B', "8"), code('Y', "1")}, code('G', "3"));
  EXPECT_EQ(strong.choose(TableView(none, Side::Computer)), Decision(Draw{}));
  const Table green =
      computerToMove({code('B', "8"), code('R', "WD4"), code('G', "8")}, code('G', "3"));
  EXPECT_EQ(slotPlayed(strong.choose(TableView(green, Side::Computer))), 3);
}

// The order it plays its own cards by when it plays a hand on in its thinking, case by case,
// beside the classic order's card where the two differ.
TEST(StrongComputer, ItsOwnOrderInThePlayOutsBettersTheClassicOneWhereItMeasuredBetter) {
  struct Case {
    const char* what;
    std::initializer_list<CardCode> hand;
    CardCode inPlay;
    CardCode own;      // the card of its own order, 0 to draw
    CardCode classic;  // the classic order's
  };
  const Case cases[] = {
      {"the colour's most points",
       {code('R', "2"), code('R', "9"), code('R', "5")},
       code('R', "3"),
       code('R', "9"),
       code('R', "2")},
      {"a Draw Two of the colour at once",
       {code('R', "2"), code('R', "D2")},
       code('R', "3"),
       code('R', "D2"),
       code('R', "D2")},
      {"a Draw Two before a Skip",
       {code('R', "D2"), code('R', "S")},
       code('R', "3"),
       code('R', "D2"),
       code('R', "S")},
      {"by face into the colour held most",
       {code('B', "3"), code('G', "3"), code('G', "1"), code('X', "WD4")},
       code('R', "3"),
       code('G', "3"),
       code('X', "WD4")},
      {"a Wild Draw Four before a Wild",
       {code('X', "W"), code('X', "WD4")},
       code('R', "3"),
       code('X', "WD4"),
       code('X', "WD4")},
      {"a Draw Two on a Draw Two",
       {code('B', "1"), code('G', "D2")},
       code('R', "D2"),
       code('G', "D2"),
       code('G', "D2")},
      {"nothing that goes", {code('B', "1"), code('G', "2")}, code('R', "3"), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t = computerToMove(c.hand, c.inPlay);
    const HandIndex h = HandIndex::of(t.computer);
    const auto colour = static_cast<std::uint8_t>(colourOf(c.inPlay));
    const auto inPlay = static_cast<std::uint8_t>(c.inPlay);
    const int own = ownPlace(h, colour, inPlay);
    const int classic = classicPlace(h, colour, inPlay);
    EXPECT_EQ(own < 0 ? 0 : h.cards[own], c.own);
    EXPECT_EQ(classic < 0 ? 0 : h.cards[classic], c.classic);
  }
}

// The play-out policy learnt from its decisions plays only what the rules take, draws only when
// nothing follows or the draw scores above every card (never with a full hand), and sets apart
// what it was fitted to tell apart: a card by colour or by face, the opponent's count, its own.
TEST(StrongComputer, ItsLearntPlayOutPolicyPlaysWhatTheRulesTakeAndTellsItsClassesApart) {
  ClassicStrategy classic;
  int played = 0;
  int drew = 0;
  for (const HandState& h : testing::computerTurns(classic, classic, 23, 60, 6)) {
    const TableView view(h);
    const HandIndex hand = HandIndex::of(view.hand());
    const std::optional<Colour> current = view.currentColour();
    const auto colour = static_cast<std::uint8_t>(current ? static_cast<int>(*current) : kNoColour);
    const auto inPlay =
        static_cast<std::uint8_t>(isCard(view.cardInPlay()) ? view.cardInPlay() : 0);
    const std::uint64_t legal = playableMask(hand, colour, inPlay);
    for (int them : {1, 2, 4, 7}) {
      const int place = learntPlace(hand, colour, inPlay, them);
      if (place >= 0) {
        ++played;
        ASSERT_NE(legal >> place & 1, 0U);
        EXPECT_EQ(judge(h.table, Side::Computer, place + 1), Verdict::Accepted);
        EXPECT_LT(policyClass(hand, place, colour, them), kPolicyCardClasses);
      } else {
        ++drew;
        EXPECT_TRUE(legal == 0 || hand.count() < kHandCapacity);
      }
    }
  }
  EXPECT_GT(played, 100);
  EXPECT_GT(drew, 0);
  const HandIndex h = HandIndex::of(computerToMove({code('R', "5"), code('B', "5"), code('R', "S"),
                                                    code('X', "W"), code('B', "1")},
                                                   code('R', "3"))
                                        .computer);
  const auto red = static_cast<std::uint8_t>(Colour::Red);
  // Places 0 to 4: R5, B5, RS, W, B1.
  EXPECT_NE(policyClass(h, 0, red, 3), policyClass(h, 1, red, 3)) << "by colour, by face";
  EXPECT_NE(policyClass(h, 0, red, 3), policyClass(h, 0, red, 1)) << "the opponent's count";
  EXPECT_NE(policyClass(h, 0, red, 3), policyClass(h, 2, red, 3)) << "a number, a Skip";
  EXPECT_NE(policyClass(h, 3, red, 3), policyClass(h, 0, red, 3)) << "a Wild";
  HandIndex fewer = h;
  fewer.removeAt(4);
  fewer.removeAt(1);
  EXPECT_NE(policyClass(h, 0, red, 3), policyClass(fewer, 0, red, 3)) << "its own count";
  EXPECT_NE(policyDrawClass(5, 1), policyDrawClass(5, 7));
  EXPECT_GE(policyDrawClass(5, 1), kPolicyCardClasses);
  EXPECT_LT(policyDrawClass(2, 7), kPolicyClasses);
}

// The game bounds every decision by the clock. A clock that stands still (a test's) never cuts:
// the same decisions as with no deadline. One that runs away cuts each race after its first
// batch of tables, and the move is still one the rules take.
TEST(StrongComputer, ADeadlineCutsOnlyADecisionThatOutrunsItAndTheMoveStaysLegal) {
  ClassicStrategy classic;
  int readsStill = 0;
  int readsFast = 0;
  int cut = 0;
  double fast = 0;
  for (const HandState& h : testing::computerTurns(classic, classic, 17, 30, 4)) {
    StrongStrategy plain(5);
    StrongStrategy still(5);
    StrongStrategy hurried(5);
    still.thinkWithin(kGameThinkingSeconds, [&readsStill] { return ++readsStill, 100.0; });
    hurried.thinkWithin(kGameThinkingSeconds, [&] { return ++readsFast, fast += 1.0; });
    const TableView view(h);
    const Decision expected = plain.choose(view);
    EXPECT_EQ(still.choose(view), expected);
    const int before = readsFast;
    const Decision d = hurried.choose(view);
    ASSERT_TRUE(d);
    EXPECT_LE(readsFast - before, 2) << "the start, and once after the first batch";
    cut += d != expected;
    if (const Play* p = std::get_if<Play>(&*d)) {
      EXPECT_EQ(judge(h.table, Side::Computer, p->slot), Verdict::Accepted);
    }
  }
  EXPECT_GT(readsStill, 2 * readsFast) << "the races that were not cut went on for many batches";
  EXPECT_GT(cut, 0) << "a race cut short decides otherwise now and then";
}

// What it keeps between decisions, read out and set back into another strong computer, makes
// that one decide as the first, move after move.
TEST(StrongComputer, ItsStateSetBackIntoAnotherMakesTheSameDecisions) {
  ClassicStrategy classic;
  const std::vector<HandState> turns = testing::computerTurns(classic, classic, 23, 24, 3);
  StrongStrategy first(8);
  for (std::size_t i = 0; i < turns.size() / 2; ++i) first.choose(TableView(turns[i]));
  StrongStrategy second(99);
  EXPECT_FALSE(second.state() == first.state());
  second.restore(first.state());
  EXPECT_TRUE(second.state() == first.state());
  for (std::size_t i = turns.size() / 2; i < turns.size(); ++i) {
    const TableView view(turns[i]);
    ASSERT_EQ(first.choose(view), second.choose(view)) << "turn " << i;
    ASSERT_TRUE(first.state() == second.state()) << "turn " << i;
  }
}

}  // namespace
}  // namespace telva
