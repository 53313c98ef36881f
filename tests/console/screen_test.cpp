// The screen model through the console services: the wrap rule, line ends, scrolling, clearing
// and the colours each cell keeps.

#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"

namespace telva {
namespace {

struct ScreenTest : ::testing::Test {
  ScriptedBackend backend;
  Console con{backend};

  const Screen& screen() const { return con.screen(); }
  std::string text(int row, int column, int length) const {
    return screen().textAt(row, column, length);
  }
  // Row r with trailing blanks removed.
  std::string row(int r) const {
    std::string s = screen().rowText(r);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  void expectCursor(int row, int column) const {
    EXPECT_EQ(con.cursorRow(), row);
    EXPECT_EQ(con.cursorColumn(), column);
  }
};

TEST_F(ScreenTest, StartsBlankInLightGreyOnBlackWithTheCursorTopLeft) {
  expectCursor(1, 1);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      ASSERT_EQ(screen().at(r, c), (Cell{' ', 7, 0})) << r << "," << c;
    }
  }
}

TEST_F(ScreenTest, PutTextWritesAtTheCursorAndAdvancesIt) {
  con.setCursor(4, 10);
  con.putText("Your turn.");
  EXPECT_EQ(text(4, 10, 10), "Your turn.");
  EXPECT_EQ(text(4, 9, 1), " ");
  expectCursor(4, 20);
  con.putText("!");
  EXPECT_EQ(text(4, 20, 1), "!");
}

struct WrapCase {
  const char* name;
  int column;    // where the text starts on row 5
  int length;    // of a text of x's
  int firstRow;  // where its first character lands
  int firstColumn;
  int cursorRow;  // afterwards
  int cursorColumn;
};

class WrapRule : public ScreenTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapRule, ATextThatDoesNotFitStartsOnTheNextRowUnlessInColumnOne) {
  const WrapCase& w = GetParam();
  con.setCursor(5, w.column);
  con.putText(std::string(static_cast<std::size_t>(w.length), 'x'));
  EXPECT_EQ(text(w.firstRow, w.firstColumn, 1), "x");
  if (w.firstColumn > 1) {
    EXPECT_EQ(text(w.firstRow, w.firstColumn - 1, 1), " ");
  }
  if (w.firstRow == 6) {
    EXPECT_EQ(row(5), "") << "nothing is left on the row it did not fit";
  }
  expectCursor(w.cursorRow, w.cursorColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapRule,
    ::testing::Values(
        // column - 1 + length = 80 still fits and leaves the cursor past the row's end
        WrapCase{"EndsExactlyInColumn80", 71, 10, 5, 71, 5, 81},
        WrapCase{"OneTooLongMovesWhole", 72, 10, 6, 1, 6, 11},
        WrapCase{"LastColumnAlone", 80, 1, 5, 80, 5, 81},
        WrapCase{"TwoCharactersFromColumn80", 80, 2, 6, 1, 6, 3},
        // from column 1 a long text runs on character by character
        WrapCase{"LongerThanARowFromColumnOne", 1, 85, 5, 1, 6, 6},
        WrapCase{"WholeRowFromColumnOne", 1, 80, 5, 1, 5, 81}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, TheCharacterAfterColumn80GoesToColumnOneOfTheNextRow) {
  con.setCursor(7, 75);
  con.putText("12345");  // ends in column 79
  con.putText("6");      // fits exactly: column 80
  expectCursor(7, 81);
  con.putText("7");
  EXPECT_EQ(text(7, 75, 6), "123456");
  EXPECT_EQ(text(8, 1, 1), "7");
  expectCursor(8, 2);
}

TEST_F(ScreenTest, PutLineEndsTheLineAtColumnOneOfTheNextRow) {
  con.setCursor(3, 20);
  con.putLine("Play again?");
  EXPECT_EQ(text(3, 20, 11), "Play again?");
  expectCursor(4, 1);
  con.putLine("");
  expectCursor(5, 1);
}

TEST_F(ScreenTest, PutLineOfAFullRowMovesDownOneRowOnly) {
  con.setCursor(10, 1);
  con.putLine(std::string(80, '='));
  expectCursor(11, 1);
  EXPECT_EQ(row(11), "");
}

TEST_F(ScreenTest, WritingRow25UpToColumn80NeverScrolls) {
  con.setCursor(1, 1);
  con.putText("top");
  con.setCursor(25, 1);
  con.putText(std::string(79, '-'));
  con.putText("|");
  EXPECT_EQ(screen().scrollCount(), 0);
  EXPECT_EQ(row(1), "top");
  EXPECT_EQ(text(25, 80, 1), "|");
  expectCursor(25, 81);
}

TEST_F(ScreenTest, ALineEndedOnRow25ScrollsTheScreenUpOneRow) {
  con.setCursor(1, 1);
  con.putText("first");
  con.setCursor(2, 1);
  con.putText("second");
  con.setColor(2, 1);
  con.setCursor(25, 1);
  con.putLine("bottom");
  EXPECT_EQ(screen().scrollCount(), 1);
  EXPECT_EQ(row(1), "second");
  EXPECT_EQ(row(24), "bottom");
  EXPECT_EQ(row(25), "");
  expectCursor(25, 1);
  // The new row is blank in the colours in force.
  EXPECT_EQ(screen().at(25, 40), (Cell{' ', 2, 1}));
}

TEST_F(ScreenTest, TextRunningPastRow25ScrollsAndGoesOn) {
  con.setCursor(25, 80);
  con.putText("ab");  // does not fit: moves whole to a new row 25
  EXPECT_EQ(screen().scrollCount(), 1);
  EXPECT_EQ(text(25, 1, 2), "ab");
  EXPECT_EQ(row(24), "");
  con.setCursor(25, 1);
  con.putText(std::string(83, 'z'));  // from column 1: 80 here, 3 on the next row
  EXPECT_EQ(screen().scrollCount(), 2);
  EXPECT_EQ(row(24), std::string(80, 'z'));
  EXPECT_EQ(row(25), "zzz");
}

TEST_F(ScreenTest, ClearBlanksEveryCellInTheCurrentColoursAndHomesTheCursor) {
  con.setColor(14, 4);
  con.setCursor(12, 30);
  con.putText("something");
  con.setCursor(25, 80);
  con.putText("#");
  con.setColor(15, 2);
  con.clearScreen();
  expectCursor(1, 1);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      ASSERT_EQ(screen().at(r, c), (Cell{' ', 15, 2})) << r << "," << c;
    }
  }
}

TEST_F(ScreenTest, EachCellKeepsTheColoursInForceWhenItWasWritten) {
  con.setCursor(2, 1);
  con.setColor(12, 1);
  con.putText("ab");
  con.setColor(16 + 14, 4);  // blinking yellow on red
  con.putText("c");
  con.setColor(7, 0);
  con.putText(" ");  // a blank erases in the current background
  EXPECT_EQ(screen().at(2, 1), (Cell{'a', 12, 1}));
  EXPECT_EQ(screen().at(2, 2), (Cell{'b', 12, 1}));
  EXPECT_EQ(screen().at(2, 3), (Cell{'c', 30, 4}));
  EXPECT_EQ(screen().at(2, 4), (Cell{' ', 7, 0}));
  // Changing colours later leaves written cells alone.
  con.setColor(1, 7);
  EXPECT_EQ(screen().at(2, 1), (Cell{'a', 12, 1}));
}

TEST_F(ScreenTest, PcCharactersAreStoredAsTheirCodes) {
  con.setCursor(1, 1);
  con.putText(std::string{'\xda', '\xc4', '\xbf', '\x18', '\xdb'});
  EXPECT_EQ(screen().at(1, 1).ch, 218);
  EXPECT_EQ(screen().at(1, 2).ch, 196);
  EXPECT_EQ(screen().at(1, 3).ch, 191);
  EXPECT_EQ(screen().at(1, 4).ch, 24);
  EXPECT_EQ(screen().at(1, 5).ch, 219);
}

}  // namespace
}  // namespace telva
