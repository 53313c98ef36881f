// The 25-row screen in a window of 24 rows: which row is left out, and what the window shows.

#include "terminal/term_fit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telva::term {
namespace {

// A screen with text on the given rows (1-based), the rest blank.
Screen withText(const std::vector<int>& rows) {
  Screen s;
  for (int r : rows) {
    s.setCursor(r, 1);
    // The text carries the row's own number, so two written rows never compare equal and a row
    // shown in the wrong place is noticed.
    s.putText("row " + std::to_string(r));
  }
  return s;
}

// `written` lists the rows given text. `hiddenNow` is the row left out before the call, 0 when
// there is none since rows count from 1, and `hidden` is the row expected from it.
struct HideCase {
  const char* what;
  std::vector<int> written;
  int hiddenNow;
  int hidden;
};

class RowLeftOut : public ::testing::TestWithParam<HideCase> {};

// The cases fix an order of choice: the row already left out while it is blank, then row 2 if
// blank, then the lowest blank row, then row 2 regardless. With rows 1, 3 and 20 written and 25
// left out, row 2 is blank too, yet 25 stays.
TEST_P(RowLeftOut, IsABlankOneAndChangesOnlyWhenItGetsContent) {
  EXPECT_EQ(rowToHide(withText(GetParam().written), GetParam().hiddenNow), GetParam().hidden)
      << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Fit, RowLeftOut,
    ::testing::Values(
        HideCase{"the board: row 2 is blank", {1, 3, 20, 25}, 0, 2},
        HideCase{"row 2 written: the bottom-most blank row", {1, 2, 3, 24, 25}, 0, 23},
        HideCase{
            "the help page: rows 1-24",
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
            0,
            25},
        HideCase{"a row left out stays while it is blank", {1, 2, 3}, 25, 25},
        HideCase{"back from the help page: row 25 is still blank", {1, 3, 20}, 25, 25},
        HideCase{"the row left out gets content: row 2 again", {1, 3, 25}, 25, 2},
        HideCase{"no blank row: row 2 anyway",
                 {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
                 2,
                 2}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Fit, ABlankOnAColouredBackgroundIsContent) {
  Screen s;
  EXPECT_TRUE(rowIsBlank(s, 2));
  // Only the background differs from the fresh screen, so a single space in the middle of the row
  // is enough to make it count as written.
  s.setColor(7, 1);
  s.setCursor(2, 40);
  s.putText(" ");
  EXPECT_FALSE(rowIsBlank(s, 2));
}

TEST(Fit, TheWindowShowsEveryRowButTheOneLeftOut) {
  const Screen s = withText({1, 2, 3, 12, 24, 25});
  // Row 12 has text and is dropped all the same: rows 1 to 11 keep their place, and each row from
  // 12 to 24 shows the one below it.
  const Screen fitted = withoutRow(s, 12);
  EXPECT_EQ(fitted.rowText(1), s.rowText(1));
  EXPECT_EQ(fitted.rowText(11), s.rowText(11));
  EXPECT_EQ(fitted.rowText(12), s.rowText(13));
  EXPECT_EQ(fitted.rowText(23), s.rowText(24));
  EXPECT_EQ(fitted.rowText(24), s.rowText(25));
  EXPECT_EQ(fitted.rowText(25), std::string(80, ' '));
  EXPECT_EQ(fitted.at(24, 1), s.at(25, 1));  // colours come along
}

// A click on the window is a click on the cell of the screen that the window shows there.
TEST(Fit, AWindowCellIsTheScreenCellItShows) {
  const Screen s = withText({1, 2, 3, 12, 24, 25});
  for (int hidden : {2, 12, 25}) {
    const Screen fitted = withoutRow(s, hidden);
    for (int row = 1; row <= kFitRows; ++row) {
      const std::optional<Click> cell = screenCellAt(kFitRows, hidden, {row, 7});
      // An assertion that ends the test, because the next lines read through `cell`.
      ASSERT_TRUE(cell.has_value()) << row;
      EXPECT_EQ(cell->column, 7);
      // Blank rows all read alike, so this comparison catches a shift only where text is involved;
      // the exact cells further down settle the rest.
      EXPECT_EQ(fitted.rowText(row), s.rowText(cell->row)) << "hidden " << hidden << " row " << row;
      EXPECT_NE(cell->row, hidden);
    }
  }
  EXPECT_EQ(screenCellAt(kFitRows, 2, {1, 1}), (Click{1, 1}));
  EXPECT_EQ(screenCellAt(kFitRows, 2, {2, 80}), (Click{3, 80}));
  EXPECT_EQ(screenCellAt(kFitRows, 2, {24, 5}), (Click{25, 5}));
  // In a window of full height the row passed as hidden has no effect, so row 2 maps to itself.
  EXPECT_EQ(screenCellAt(kScreenRows, 2, {2, 5}), (Click{2, 5})) << "25 rows hide nothing";
  EXPECT_EQ(screenCellAt(kScreenRows, 0, {25, 80}), (Click{25, 80}));
  // Cells of a larger window that the screen does not reach.
  for (Click off : {Click{25, 1}, Click{1, 81}, Click{0, 5}, Click{5, 0}, Click{200, 200}})
    EXPECT_FALSE(screenCellAt(kFitRows, 2, off).has_value()) << off.row << "," << off.column;
  // The limit follows the window's height: row 25 is outside with 24 rows, but here the first row
  // outside is 26.
  EXPECT_FALSE(screenCellAt(kScreenRows, 2, {26, 1}).has_value());
  EXPECT_FALSE(screenCellAt(kScreenRows, 2, {3, 81}).has_value());
}

}  // namespace
}  // namespace telva::term
