// The player's hand as a grid of seven cards a row.

#include "screen/hand_layout.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screen/card_face.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva::testing {
namespace {

// Distinct neighbours, so a card in the wrong place shows.
CardCode nthCard(int i) {
  const CardCode kinds[] = {code('B', "1"), code('G', "2"),   code('R', "D2"),
                            code('Y', "3"), code('B', "WD4"), code('G', "S"),
                            code('R', "R"), code('Y', "9"),   code('B', "W")};
  // Slots count from 1, so slot 10 starts the nine kinds over. Nine kinds against seven columns
  // also keep a card apart from the one below it, seven slots on: slot 1 holds B 1 and slot 8
  // holds Y 9.
  return kinds[(i - 1) % 9];
}

void dealCards(TestGame& g, int count) {
  g.state.hand.table.player.cards.fill(0);
  for (int i = 1; i <= count; ++i) g.state.hand.table.player.cards[i] = nthCard(i);
  g.state.hand.table.player.count = static_cast<std::int16_t>(count);
}

// The card as drawHandCard alone puts it there, on a screen of its own.
::testing::AssertionResult cardStandsAt(const TestGame& g, CardCode card, int row, int column) {
  TestGame reference;
  // The hand's origin decides whether a card carries the highlight, so the reference takes over
  // the origin g has after its layout. Without it the border of the first card could differ in
  // colour although the card stands in the right place.
  reference.state.view.topRow = g.state.view.topRow;
  reference.state.view.leftColumn = g.state.view.leftColumn;
  drawHandCard(reference.con, reference.state, card, row, column, reference.state.settings.marks);
  for (int r = row; r < row + 5; ++r) {
    for (int c = column; c < column + 9; ++c) {
      if (!(g.cell(r, c) == reference.cell(r, c))) {
        return ::testing::AssertionFailure()
               << "card " << card << " differs at (" << r << "," << c << "): '" << g.text(r, c, 1)
               << "' " << int(g.cell(r, c).fg) << " on " << int(g.cell(r, c).bg);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct LayoutCase {
  const char* name;
  int count;
  int lastRow, lastColumn;
};

class HandLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HandLayout, SevenToARowSixRowsApart) {
  const LayoutCase& lc = GetParam();
  TestGame g;
  dealCards(g, lc.count);
  g.con.setCursor(3, 1);
  g.con.setColor(12, 3);
  layOutHand(g.con, g.state, g.state.hand.table.player, g.state.settings.marks);
  for (int i = 1; i <= lc.count; ++i) {
    // Integer division gives the row of the grid and the remainder its column: card 15 has 14 / 7
    // = 2 and 14 % 7 = 0, so it stands at row 15, column 1.
    const int row = 3 + 6 * ((i - 1) / 7);
    EXPECT_TRUE(cardStandsAt(g, nthCard(i), row, kCardColumns[(i - 1) % 7])) << "card " << i;
  }
  EXPECT_EQ(g.state.view.lastCardRow, lc.lastRow);
  EXPECT_EQ(g.state.view.lastCardColumn, lc.lastColumn);
  EXPECT_EQ(g.con.cursorRow(), lc.lastRow);
  EXPECT_EQ(g.con.cursorColumn(), lc.lastColumn);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
  // With 28 cards the last face ends on row 25, the bottom of the screen, where one line feed too
  // many would scroll the first row of cards up.
  EXPECT_EQ(g.con.screen().scrollCount(), 0);
  // The first card carries the card cursor.
  EXPECT_EQ(g.cell(kHandTopRow, 1).fg, color::kWhite);
}

// The sizes sit around the row changes. The two expected numbers are the top left corner of the
// last card: 28 cards give 3 + 6 * 3 = 21 and the seventh column, 67.
INSTANTIATE_TEST_SUITE_P(Sizes, HandLayout,
                         ::testing::Values(LayoutCase{"OneCard", 1, 3, 1},
                                           LayoutCase{"SevenFillOneRow", 7, 3, 67},
                                           LayoutCase{"EighthStartsRowTwo", 8, 9, 1},
                                           LayoutCase{"FifteenCards", 15, 15, 1},
                                           LayoutCase{"TwentyEightFillFourRows", 28, 21, 67}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandLayout, SevenCardsLeaveTheSecondRowEmpty) {
  TestGame g;
  dealCards(g, 7);
  g.con.setCursor(3, 1);
  layOutHand(g.con, g.state, g.state.hand.table.player, g.state.settings.marks);
  // One row of cards covers rows 3 to 7 and its seventh card ends at column 75, hence the blank
  // rows from 8 on and the blank columns 76 to 80.
  for (int r = 8; r <= 25; ++r) EXPECT_EQ(g.row(r), std::string(80, ' ')) << "row " << r;
  EXPECT_EQ(g.text(kHandTopRow, 76, 5), "     ");
}

TEST(HandLayout, TwentyEightCardsReachRow25) {
  TestGame g;
  dealCards(g, 28);
  g.con.setCursor(3, 1);
  layOutHand(g.con, g.state, g.state.hand.table.player, g.state.settings.marks);
  EXPECT_EQ(g.row(kComputerRow).substr(0, 75),
            "+-------+  +-------+  +-------+  +-------+  +-------+  +-------+  +-------+");
}

TEST(HandLayout, FirstCardGoesToColumnOneWhereverTheTextCursorIs) {
  TestGame g;
  dealCards(g, 2);
  // Column 40 falls in the fourth card's place, 34 to 42, so with two cards dealt that cell stays
  // blank unless the layout starts from the cursor.
  g.con.setCursor(3, 40);
  layOutHand(g.con, g.state, g.state.hand.table.player, g.state.settings.marks);
  EXPECT_TRUE(cardStandsAt(g, nthCard(1), 3, 1));
  EXPECT_TRUE(cardStandsAt(g, nthCard(2), 3, 12));
  EXPECT_EQ(g.text(kHandTopRow, 40, 1), " ");  // nothing drawn at the cursor's own column
}

TEST(HandLayout, StartsAtTheRowItIsGiven) {
  TestGame g;
  dealCards(g, 9);
  layOutCards(g.con, g.state, g.state.hand.table.player, 1, g.state.settings.marks);
  EXPECT_TRUE(cardStandsAt(g, nthCard(1), 1, 1));
  EXPECT_TRUE(cardStandsAt(g, nthCard(8), 7, 1));
  EXPECT_TRUE(cardStandsAt(g, nthCard(9), 7, 12));
  EXPECT_EQ(g.state.view.lastCardRow, 7);
  EXPECT_EQ(g.state.view.lastCardColumn, 12);
  // Row 1 is not the hand's origin: no card carries the cursor.
  EXPECT_EQ(g.cell(kHeaderRow, 1).fg, color::kLightGrey);
}

TEST(HandLayout, DrawsOnlyCardsAndClearsNothing) {
  TestGame g;
  // Both texts stand outside the two cards, which cover rows 3 to 7 and columns 1 to 20. A layout
  // that cleared the rest of its rows, or the screen, would wipe them.
  g.con.setCursor(3, 40);
  g.con.putText("old");
  g.con.setCursor(20, 1);
  g.con.putText("message");
  dealCards(g, 2);
  g.con.setCursor(3, 1);
  layOutHand(g.con, g.state, g.state.hand.table.player, g.state.settings.marks);
  EXPECT_EQ(g.text(kHandTopRow, 40, 3), "old");
  EXPECT_EQ(g.text(kMessageRow, 1, 7), "message");
}

TEST(HandLayout, EmptyHandDrawsNothing) {
  TestGame g;
  dealCards(g, 0);
  g.con.setCursor(3, 1);
  const Screen before = g.con.screen();
  layOutHand(g.con, g.state, g.state.hand.table.player, g.state.settings.marks);
  EXPECT_TRUE(g.con.screen() == before);
}

// Which card a cell of the hand belongs to, from the view alone.
TEST(HandView, EachCellOfACardFaceNamesItsSlot) {
  HandView view;
  view.topRow = 3;
  view.leftColumn = 1;
  const struct {
    int count, row, column;
    std::optional<int> slot;
  } cases[] = {
      {28, 3, 1, 1},
      {28, 7, 9, 1},
      {28, 5, 10, std::nullopt},  // between two cards
      {28, 3, 12, 2},
      {28, 9, 1, 8},
      {28, 13, 75, 14},
      {28, 8, 5, std::nullopt},  // between two rows
      {28, 21, 67, 28},
      {28, 25, 75, 28},
      {14, 15, 1, std::nullopt},  // past the hand's count
  };
  // Row 13 is the last line of the second row of cards, 9 to 13, and column 75 the last of the
  // seventh card, so that cell belongs to slot 7 + 7 = 14. One column or row further lies a gap,
  // which belongs to no slot.
  for (const auto& c : cases)
    EXPECT_EQ(slotAt(view, c.count, c.row, c.column), c.slot) << c.row << "," << c.column;
  EXPECT_EQ(slotRow(view, 28), 21);
  EXPECT_EQ(slotColumn(view, 28), 67);
}

TEST(HandView, ALayoutFromTheOriginRecordsTheHighlightOnTheFirstCard) {
  TestGame g;
  dealCards(g, 3);
  // Emptied first, so that a value left by the fixture cannot pass for one recorded here. The
  // first layout must leave it empty and the second must then set it, so their order matters.
  g.state.view.highlighted.reset();
  layOutCards(g.con, g.state, g.state.hand.table.player, 1,
              g.state.settings.marks);  // not the hand's origin: no highlight
  EXPECT_EQ(g.state.view.highlighted, std::nullopt);
  layOutHand(g.con, g.state, g.state.hand.table.player, g.state.settings.marks);
  EXPECT_EQ(g.state.view.highlighted, 1);
  EXPECT_EQ(g.cell(kHandTopRow, 1).fg, color::kWhite);
}

}  // namespace
}  // namespace telva::testing
