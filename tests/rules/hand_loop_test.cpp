// Whole hands with no console: two players through the rules' hand loop alone.

#include "rules/hand_loop.hpp"

#include <gtest/gtest.h>

#include <array>

#include "rules/classic.hpp"
#include "rules/deck.hpp"
#include "rules/first_legal.hpp"
#include "rules/judge.hpp"
#include "support/card_ledger.hpp"

namespace telva {
namespace {

using testing::CardLedger;
using testing::playFollowed;

TEST(HeadlessPlay, AThousandSeededHandsEndWithEveryMoveLegalAndTheCardsConserved) {
  ClassicStrategy classic;
  FirstLegalStrategy first;
  Dealer dealer(7);
  int renewals = 0;
  for (int hand = 0; hand < 1000; ++hand) {
    Table table;
    dealer.deal(table);
    CardLedger ledger;
    // Seats alternate, so both strategies play both sides.
    const HandResult r = hand % 2 == 0 ? playFollowed(table, first, classic, ledger)
                                       : playFollowed(table, classic, first, ledger);
    SCOPED_TRACE("hand " + std::to_string(hand));
    ledger.expectHandEnded(table, r);
    if (::testing::Test::HasFatalFailure()) return;
    renewals += ledger.renewals;
  }
  // The deck came round in some hands, so repeated codes were accounted for too.
  EXPECT_GT(renewals, 0);
}

// The game's own bot plays the first card it may at the keyboard against the classic computer;
// its pinned figures over the first thousand hands from seed 1 come out of the rules alone.
TEST(HeadlessPlay, SeededLikeTheGameTheBotsRunComesOutTheSame) {
  ClassicStrategy classic;
  FirstLegalStrategy first;
  Dealer dealer(1);
  std::array<int, 2> wins{};
  std::array<long, 2> totals{};
  for (int hand = 0; hand < 1000; ++hand) {
    Table table;
    dealer.deal(table);
    const HandResult r = playHand(table, first, classic);
    ASSERT_TRUE(r.finished);
    ++wins[static_cast<int>(r.winner)];
    totals[static_cast<int>(r.winner)] += r.points;
  }
  EXPECT_EQ(wins[0], 465);
  EXPECT_EQ(wins[1], 535);
  EXPECT_EQ(totals[0], 21978);
  EXPECT_EQ(totals[1], 26227);
}

TEST(HeadlessPlay, AHandUnderWayGoesOnWithTheSideWhoseMoveItIs) {
  ClassicStrategy classic;
  for (Side first : {Side::Player, Side::Computer}) {
    Table table;
    Dealer(5).deal(table);
    std::optional<Side> firstMover;
    const auto observe = [&](const HandState& before, const Action&) {
      if (!firstMover) firstMover = before.toMove();
    };
    const HandResult r = playHand(table, classic, classic, observe, 100000, first);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(firstMover, first);
  }
}

class Refuser final : public Player {
 public:
  std::string_view name() const override { return "refuser"; }
  // Offers its last card whatever is in play.
  Decision choose(const TableView& v) override { return Play{v.hand().count, std::nullopt}; }
};

TEST(HeadlessPlay, APlayerOfferingARefusedCardIsAFault) {
  Table table;
  Dealer(3).deal(table);
  table.player.cards[table.player.count] = 1;  // blue 0
  table.cardInPlay = 100;                      // yellow 9
  Refuser refuser;
  ClassicStrategy classic;
  EXPECT_THROW(playHand(table, refuser, classic), std::logic_error);
}

// What a side may know of the other: its count and the colours it drew on rather than follow.
TEST(TableView, ShowsTheOpponentsCountAndTheColoursItDidNotFollow) {
  Table t;
  Dealer(5).deal(t);
  t.cardInPlay = 50;  // green 9
  noteDraw(t, Side::Computer);
  const TableView player(t, Side::Player);
  EXPECT_EQ(player.opponentCount(), t.computer.count);
  EXPECT_TRUE(player.opponentNotFollowed().has(Colour::Green));
  EXPECT_FALSE(player.opponentNotFollowed().has(Colour::Red));
  EXPECT_TRUE(TableView(t, Side::Computer).opponentNotFollowed().empty());

  // Once it plays a green card it evidently had one.
  t.computer.cards[1] = 30;  // green 1
  playFromHand(t, Side::Computer, 1);
  EXPECT_FALSE(player.opponentNotFollowed().has(Colour::Green));
  EXPECT_EQ(player.played().times[30], 1);
  EXPECT_EQ(player.cardInPlay(), 30);
}

// The opponent's cards reach only a player who may show them (a person in cheat mode), and only
// through the view the hand loop gives it.
class Watcher final : public Player {
 public:
  explicit Watcher(bool mayCheat) : mayCheat_(mayCheat) {}
  std::string_view name() const override { return "watcher"; }
  bool mayCheat() const override { return mayCheat_; }
  Decision choose(const TableView& v) override {
    ++turns;
    if (const HandCards* shown = v.opponentShown()) {
      shownRight += shown->count == v.opponentCount();
      ++shownTurns;
    }
    return ClassicStrategy().choose(v);
  }
  int turns = 0, shownTurns = 0, shownRight = 0;

 private:
  bool mayCheat_;
};

TEST(TableView, OnlyAPlayerWhoMayCheatIsShownTheOpponentsCards) {
  const Table t = [] {
    Table dealt;
    Dealer(9).deal(dealt);
    return dealt;
  }();
  EXPECT_EQ(TableView(t, Side::Player).opponentShown(), nullptr);
  EXPECT_EQ(TableView(t, Side::Player).withOpponentShown().opponentShown(), &t.computer);
  EXPECT_EQ(TableView(t, Side::Computer).withOpponentShown().opponentShown(), &t.player);

  Watcher person(true), computer(false);
  Table table = t;
  ASSERT_TRUE(playHand(table, person, computer).finished);
  EXPECT_GT(person.turns, 0);
  EXPECT_EQ(person.shownTurns, person.turns);
  EXPECT_EQ(person.shownRight, person.turns);
  EXPECT_GT(computer.turns, 0);
  EXPECT_EQ(computer.shownTurns, 0);
}

}  // namespace
}  // namespace telva
