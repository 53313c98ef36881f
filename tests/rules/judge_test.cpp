// Judging a card offered on the card in play, with no console: by colour and value, on a wild
// card only the named colour, a Wild always, a Wild Draw Four only without a card of the colour
// to follow; for either side, and the view of the side asking the same.

#include "rules/judge.hpp"

#include <gtest/gtest.h>

#include "rules/player.hpp"
#include "support/card_names.hpp"
#include "support/judge_cases.hpp"

namespace telva {
namespace {

TEST(Judge, JudgesByColourValueAndTheWildRules) {
  for (const testing::JudgeCase& c : testing::judgeCases()) {
    SCOPED_TRACE(c.what);
    for (Side side : {Side::Player, Side::Computer}) {
      const Table t = testing::judgeTable(c, side);
      EXPECT_EQ(judge(t, side, c.slot), c.verdict);
      EXPECT_EQ(TableView(t, side).verdict(c.slot), c.verdict);
      EXPECT_EQ(judge(t, opponentOf(side), c.slot), Verdict::WrongCard) << "an empty hand";
    }
  }
}

TEST(Judge, ASlotOutsideTheHandIsAWrongCard) {
  Table t;
  t.cardInPlay = testing::code('R', "7");
  t.player.cards[1] = testing::code('R', "2");
  t.player.cards[2] = testing::code('X', "W");  // past the count: not in the hand
  t.player.count = 1;
  for (int slot : {0, -1, 2, kHandCapacity + 1})
    EXPECT_EQ(judge(t, Side::Player, slot), Verdict::WrongCard) << slot;
  EXPECT_EQ(judge(t, Side::Player, 1), Verdict::Accepted);
}

}  // namespace
}  // namespace telva
