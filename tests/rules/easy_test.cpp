// The easy computer: legal in every move, and making a beginner's choices where a player who
// knows the game would not.

#include "rules/easy.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

#include "rules/classic.hpp"
#include "rules/deck.hpp"
#include "rules/hand_loop.hpp"
#include "support/card_ledger.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::CardLedger;
using testing::code;
using testing::give;
using testing::playFollowed;

Table computerToMove(std::initializer_list<CardCode> hand, CardCode inPlay) {
  Table t;
  Dealer(11).deal(t);
  give(t.computer, hand);
  t.cardInPlay = inPlay;
  return t;
}

TEST(EasyComputer, EveryMoveOfManyHandsIsLegalAndEveryHandEnds) {
  EasyStrategy easy(3);
  ClassicStrategy classic;
  Dealer dealer(41);
  for (int hand = 0; hand < 120; ++hand) {
    Table table;
    dealer.deal(table);
    if (hand % 5 == 0) table.nextDeckIndex = kDeckSize - 4;  // the deck comes round
    CardLedger ledger;
    const HandResult r = hand % 2 == 0 ? playFollowed(table, easy, classic, ledger)
                                       : playFollowed(table, classic, easy, ledger);
    SCOPED_TRACE("hand " + std::to_string(hand));
    ledger.expectHandEnded(table, r);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Where the classic order plays the Red Skip and names the colour it holds most, the beginner
// plays its Wild first and names the colour of its first coloured card; it plays a card it drew
// when that card goes.
TEST(EasyComputer, PlaysAWildSoonestNamesItsFirstCardsColourAndPlaysWhatItDrew) {
  const Table t = computerToMove(
      {code('G', "4"), code('R', "S"), code('X', "W"), code('B', "1"), code('B', "2")},
      code('R', "3"));
  const TableView view(t, Side::Computer);
  EasyStrategy easy(1, EasySettings{0.0});
  EXPECT_EQ(easy.choose(view), Decision(Play{3, Colour::Green}));
  EXPECT_EQ(ClassicStrategy().choose(view), Decision(Play{2, std::nullopt}));
  EXPECT_EQ(easy.choose(TableView(t, Side::Computer, TurnDraw::None, true)),
            Decision(NameColour{Colour::Green}));
  const Table drew = computerToMove({code('G', "4"), code('B', "1"), code('R', "8")}, code('R', "3"));
  EXPECT_EQ(easy.choose(TableView(drew, Side::Computer, TurnDraw::Took)),
            Decision(Play{3, std::nullopt}));
}

// Holding a card that goes, it draws instead about one move in twenty, and never when told not
// to overlook any.
TEST(EasyComputer, NowAndThenOverlooksACardThatWouldGo) {
  const Table t = computerToMove({code('G', "4"), code('R', "7")}, code('R', "3"));
  const TableView view(t, Side::Computer);
  EasyStrategy easy(5);
  EasyStrategy careful(5, EasySettings{0.0});
  int draws = 0;
  for (int i = 0; i < 4000; ++i) {
    draws += easy.choose(view) == Decision(Draw{});
    ASSERT_EQ(careful.choose(view), Decision(Play{2, std::nullopt}));
  }
  EXPECT_GT(draws, 140);  // 200 expected: 4,000 moves at 1 in 20
  EXPECT_LT(draws, 260);
}

}  // namespace
}  // namespace telva
