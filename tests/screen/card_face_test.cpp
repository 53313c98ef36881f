// Single cards and the card cursor, compared cell by cell with the faces the game shows.

#include "screen/card_face.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cell_picture.hpp"
#include "screen/card_cursor.hpp"
#include "screen/hand_layout.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva::testing {
namespace {

// Pins down how a single card looks on the text screen and how the highlight moves through a hand,
// by comparing cells with expected pictures. Tables of cases feed parameterised tests, and each
// case builds its own TestGame, so no state passes from one case to the next. The first tests draw
// one card at a given place, the marks tests compare two games cell by cell, and the cursor tests
// lay out a whole hand before sending a key. The cursor tests depend on that order: layout first,
// then view.cursor and the console cursor both on card 1, then the key.
struct FaceCase {
  const char* name;
  CardCode card;
  const char* token;                  // the face's token, "" for no card
  std::vector<std::string> interior;  // interior rows 1..3, frame excluded
  std::vector<std::string> fg;        // whole card, 5 rows
  std::vector<std::string> bg;
};

// Turns three interior rows of seven characters into the five rows of nine that a card covers. The
// row count is not checked here, and matchesPicture reads the fg and bg rows by the same indices,
// so all three pictures of a case must have equal size.
std::vector<std::string> framed(const std::vector<std::string>& interior) {
  std::vector<std::string> rows{"+-------+"};
  for (const auto& line : interior) rows.push_back("|" + line + "|");
  rows.push_back("+-------+");
  return rows;
}

// A four-letter word on a card without blocks: offset 0 is the frame, offset 1 the leading blank,
// offsets 2 to 5 the white letters. It fits both Skip and Wild.
const std::vector<std::string> kGreyFrameWhiteRow1 = {"777777777", "77ffff777", "777777777",
                                                      "777777777", "777777777"};

// The plain TEST further down that is also called CardFace does not use this fixture. GoogleTest
// puts the instantiation's prefix before the parameterised suite's name, which keeps the two
// suites apart.
class CardFace : public ::testing::TestWithParam<FaceCase> {};

// Drawn away from the hand's origin, so no highlight.
TEST_P(CardFace, DrawsFrameGroundAndFaceText) {
  const FaceCase& c = GetParam();
  TestGame g;
  // The expected pictures contain no colour letter, so these cases hold only while the default
  // settings leave marks off.
  drawCardFace(g.con, c.card, 9, 12, g.state.settings.marks);
  EXPECT_TRUE(matchesPicture(g.con.screen(), 9, 12, {framed(c.interior), c.fg, c.bg}));
  // Codes that are not cards, here 0 and 109, are never passed to faceOf; the empty token stands
  // in for them.
  EXPECT_EQ(isCard(c.card) ? faceToken(faceOf(c.card)) : "", c.token);
  // Drawing must leave the console cursor on the card's top-left corner and the colours at light
  // grey on black, whatever colours the face needed on the way.
  EXPECT_EQ(g.con.cursorRow(), 9);
  EXPECT_EQ(g.con.cursorColumn(), 12);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
}

// Each colour digit stands for one cell. On yellow cards a block is e on 6 in the first interior
// row but e on 0 in the two below, while text is f on 6. YellowDrawTwo shows the mix in its second
// interior row: "#Two###" has a block at offset 1 (e on 0), letters at 2 to 4 (f on 6) and blocks
// again at 5 to 7, giving "7efffeee7" over "606660006". Wild cards take ground 5 whichever colour
// block their code comes from.
INSTANTIATE_TEST_SUITE_P(
    EveryColourAndFace, CardFace,
    ::testing::Values(
        FaceCase{"BlueDigit",
                 code('B', "7"),
                 "7",
                 {" 7     ", "       ", "       "},
                 {"777777777", "77f777777", "777777777", "777777777", "777777777"},
                 allOf('1')},
        FaceCase{"BlueZero",
                 code('B', "0"),
                 "0",
                 {" 0     ", "       ", "       "},
                 {"777777777", "77f777777", "777777777", "777777777", "777777777"},
                 allOf('1')},
        FaceCase{"GreenDrawTwo",
                 code('G', "D2", 2),
                 "D2",
                 {" Draw  ", " Two   ", "       "},
                 {"777777777", "77ffff777", "77fff7777", "777777777", "777777777"},
                 allOf('2')},
        FaceCase{"GreenSkip",
                 code('G', "S"),
                 "S",
                 {" Skip  ", "       ", "       "},
                 kGreyFrameWhiteRow1,
                 allOf('2')},
        FaceCase{"RedReverseFillsTheInterior",
                 code('R', "R"),
                 "R",
                 {"Reverse", "       ", "       "},
                 {"777777777", "7fffffff7", "777777777", "777777777", "777777777"},
                 allOf('4')},
        FaceCase{"WildInBlueBlock",
                 code('B', "W"),
                 "W",
                 {" Wild  ", "       ", "       "},
                 kGreyFrameWhiteRow1,
                 allOf('5')},
        FaceCase{"WildDrawFourInYellowBlockIsNotYellow",
                 code('Y', "WD4"),
                 "WD4",
                 {" Wild  ", " Draw  ", " Four  "},
                 {"777777777", "77ffff777", "77ffff777", "77ffff777", "777777777"},
                 allOf('5')},
        FaceCase{"YellowWildIsMagenta",
                 code('Y', "W"),
                 "W",
                 {" Wild  ", "       ", "       "},
                 kGreyFrameWhiteRow1,
                 allOf('5')},
        FaceCase{"YellowDigit",
                 code('Y', "5"),
                 "5",
                 {" 5 ####", "#######", "#######"},
                 {"777777777", "77feeeee7", "7eeeeeee7", "7eeeeeee7", "777777777"},
                 {"666666666", "666666666", "600000006", "600000006", "666666666"}},
        FaceCase{"YellowZero",
                 code('Y', "0"),
                 "0",
                 {" 0 ####", "#######", "#######"},
                 {"777777777", "77feeeee7", "7eeeeeee7", "7eeeeeee7", "777777777"},
                 {"666666666", "666666666", "600000006", "600000006", "666666666"}},
        FaceCase{"YellowDrawTwoWhiteOnBrownAmongBlocks",
                 code('Y', "D2"),
                 "D2",
                 {" Draw  ", "#Two###", "#######"},
                 {"777777777", "77ffff777", "7efffeee7", "7eeeeeee7", "777777777"},
                 {"666666666", "666666666", "606660006", "600000006", "666666666"}},
        FaceCase{"YellowReverse",
                 code('Y', "R", 2),
                 "R",
                 {"Reverse", "#######", "#######"},
                 {"777777777", "7fffffff7", "7eeeeeee7", "7eeeeeee7", "777777777"},
                 {"666666666", "666666666", "600000006", "600000006", "666666666"}},
        FaceCase{"YellowSkip",
                 code('Y', "S"),
                 "S",
                 {" Skip  ", "#######", "#######"},
                 {"777777777", "77ffff777", "7eeeeeee7", "7eeeeeee7", "777777777"},
                 {"666666666", "666666666", "600000006", "600000006", "666666666"}},
        FaceCase{"EmptySlot", 0, "", {"       ", "       ", "       "}, allOf('7'), allOf('0')},
        FaceCase{"CodeAboveTheDeck",
                 109,
                 "",
                 {"       ", "       ", "       "},
                 allOf('7'),
                 allOf('0')}),
    [](const auto& info) { return std::string(info.param.name); });

// Separates where the card is drawn from where the hand begins, because the frame's colour depends
// on both. Only foregrounds are listed; the ground under a highlight has its own test.
struct CornerCase {
  const char* name;
  int row, column;
  int handTop, handLeft;  // the hand's origin at the time
  CardCode card;
  std::vector<std::string> fg;
};

class CardAtPosition : public ::testing::TestWithParam<CornerCase> {};

// The origin has to be in the view before the draw, since drawHandCard receives the card's
// position as arguments but finds the hand's origin in the state.
TEST_P(CardAtPosition, FrameColours) {
  const CornerCase& c = GetParam();
  TestGame g;
  g.state.view.topRow = static_cast<std::int16_t>(c.handTop);
  g.state.view.leftColumn = static_cast<std::int16_t>(c.handLeft);
  drawHandCard(g.con, g.state, c.card, c.row, c.column, g.state.settings.marks);
  const Screen& s = g.con.screen();
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 9; ++j) {
      // The picture's indices count from 0 and screen cells from 1, so offset (0,0) is the card's
      // own corner at (c.row, c.column).
      EXPECT_EQ(s.at(c.row + i, c.column + j).fg, hexDigit(c.fg[i][j]))
          << "cell (" << c.row + i << "," << c.column + j << ")";
    }
  }
  EXPECT_EQ(g.con.cursorRow(), c.row);
  EXPECT_EQ(g.con.cursorColumn(), c.column);
}

// A yellow digit card with a plain grey frame, the result expected when the card touches only one
// of row 1 and column 1.
const std::vector<std::string> kYellowGrey = {"777777777", "77feeeee7", "7eeeeeee7", "7eeeeeee7",
                                              "777777777"};

// A card drawn exactly at the hand's origin gets a white frame, and the same place is grey again
// once the origin has moved to (9,12). Separately, a yellow card at (1,1) turns white part way
// round: the right edge from the second interior row, the left edge from the third, then the whole
// bottom. That needs yellow, row 1 and column 1 together, as the yellow cards at (1,12) and (7,1)
// and the blue one at (1,1) stay grey.
INSTANTIATE_TEST_SUITE_P(
    CornerAndOrigin, CardAtPosition,
    ::testing::Values(
        // The title screen's first card: hand origin still 0.
        CornerCase{"YellowAtScreenCornerBeforeTheGame",
                   1,
                   1,
                   0,
                   0,
                   code('Y', "5"),
                   {"777777777", "77feeeee7", "7eeeeeeef", "feeeeeeef", "fffffffff"}},
        CornerCase{"YellowAtScreenCornerDuringTheGame",
                   1,
                   1,
                   3,
                   1,
                   code('Y', "5"),
                   {"777777777", "77feeeee7", "7eeeeeeef", "feeeeeeef", "fffffffff"}},
        CornerCase{"YellowOnRowOneElsewhere", 1, 12, 0, 0, code('Y', "5"), kYellowGrey},
        CornerCase{"YellowInColumnOneElsewhere", 7, 1, 0, 0, code('Y', "5"), kYellowGrey},
        CornerCase{"BlueAtScreenCorner",
                   1,
                   1,
                   0,
                   0,
                   code('B', "7"),
                   {"777777777", "77f777777", "777777777", "777777777", "777777777"}},
        CornerCase{"BlueAtHandOriginIsHighlighted",
                   3,
                   1,
                   3,
                   1,
                   code('B', "7"),
                   {"fffffffff", "f7f77777f", "f7777777f", "f7777777f", "fffffffff"}},
        CornerCase{"YellowAtHandOriginIsHighlighted",
                   3,
                   1,
                   3,
                   1,
                   code('Y', "5"),
                   {"fffffffff", "f7feeeeef", "feeeeeeef", "feeeeeeef", "fffffffff"}},
        CornerCase{"MovedHandOriginIsHighlighted",
                   9,
                   12,
                   9,
                   12,
                   code('G', "S"),
                   {"fffffffff", "f7ffff77f", "f7777777f", "f7777777f", "fffffffff"}},
        CornerCase{"OldHandOriginIsPlainOnceMoved",
                   3,
                   1,
                   9,
                   12,
                   code('G', "S"),
                   {"777777777", "77ffff777", "777777777", "777777777", "777777777"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Looks at the ground in the digit's cell, one row down and two columns in, and at two opposite
// frame corners, (3,1) and (3 + 4, 1 + 8) = (7,9). A highlight that replaced the blue with black
// would fail here, while the foreground-only corner cases would miss it.
TEST(CardFace, HighlightKeepsTheCardsGround) {
  TestGame g;
  drawHandCard(g.con, g.state, code('B', "7"), 3, 1, g.state.settings.marks);
  EXPECT_EQ(g.cell(4, 3).ch, '7');
  EXPECT_EQ(g.cell(4, 3).fg, color::kWhite);
  EXPECT_EQ(g.cell(4, 3).bg, color::kBlue);
  EXPECT_EQ(g.cell(3, 1).bg, color::kBlue);
  EXPECT_EQ(g.cell(7, 9).bg, color::kBlue);
}

// ---- colour marks ----

struct MarkCase {
  const char* name;
  CardCode card;
  // Zero also switches off the checks on fg and bg, so those two fields are mere fillers in such a
  // case.
  char letter;  // 0: no mark
  int fg, bg;   // the letter's colours
};

class ColourMark : public ::testing::TestWithParam<MarkCase> {};

// With marks on, the card is the card without them but for one cell: the interior's bottom-right.
TEST_P(ColourMark, OnlyTheBottomRightInteriorCellChanges) {
  const MarkCase& m = GetParam();
  // The places include the screen's corner and one far to the right, where the card ends in column
  // 68 + 8 = 76.
  for (auto [row, column, handTop] :
       {std::tuple{9, 12, 3}, std::tuple{3, 1, 3}, std::tuple{1, 1, 0}, std::tuple{19, 68, 3}}) {
    SCOPED_TRACE("card at (" + std::to_string(row) + "," + std::to_string(column) + ")");
    // Two games that differ only in the marks setting, so that the unmarked card serves as the
    // expected picture.
    TestGame plain, marked;
    marked.state.settings.marks = true;
    for (TestGame* g : {&plain, &marked}) {
      g->state.view.topRow = static_cast<std::int16_t>(handTop);
      drawCardFace(g->con, m.card, row, column, g->state.settings.marks);
    }
    // Scans the whole screen and not just the card, so that a letter written outside the card is
    // caught as well.
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        // Offset 3 is the last interior row and offset 7 the last interior column; the frame lies
        // at 4 and 8. For a card at (9,12) the mark belongs in (12,19).
        const bool markCell = r == row + 3 && c == column + 7;
        // The cell is exempt only when a letter is expected. For wild cards and the empty slot it
        // must equal the unmarked card like every other cell.
        if (markCell && m.letter != 0) continue;
        EXPECT_EQ(marked.cell(r, c), plain.cell(r, c)) << "(" << r << "," << c << ")";
      }
    }
    const Cell& mark = marked.cell(row + 3, column + 7);
    if (m.letter != 0) {
      EXPECT_EQ(mark.ch, m.letter);
      EXPECT_EQ(mark.fg, m.fg);
      EXPECT_EQ(mark.bg, m.bg);
    }
    // Writing the extra letter must not disturb the cursor and colours that the drawing leaves
    // behind.
    EXPECT_EQ(marked.con.cursorRow(), row);
    EXPECT_EQ(marked.con.cursorColumn(), column);
    EXPECT_EQ(marked.con.screen().foreground(), color::kLightGrey);
    EXPECT_EQ(marked.con.screen().background(), color::kBlack);
  }
}

// Letters are white on the card's own ground, 1, 2, 4 or 6 as in the face pictures. The two wild
// cards come from the green and yellow blocks and still get no letter, so the mark cannot be taken
// from the block alone.
INSTANTIATE_TEST_SUITE_P(
    EveryCardClass, ColourMark,
    ::testing::Values(MarkCase{"BlueDigit", code('B', "7"), 'B', 15, 1},
                      MarkCase{"GreenDrawTwo", code('G', "D2"), 'G', 15, 2},
                      MarkCase{"RedReverse", code('R', "R"), 'R', 15, 4},
                      MarkCase{"RedSkip", code('R', "S", 2), 'R', 15, 4},
                      // The letter takes the place of a yellow block, in the face's white on brown.
                      MarkCase{"YellowDigit", code('Y', "5"), 'Y', 15, 6},
                      MarkCase{"YellowDrawTwo", code('Y', "D2"), 'Y', 15, 6},
                      MarkCase{"YellowReverse", code('Y', "R"), 'Y', 15, 6},
                      MarkCase{"Wild", code('G', "W"), 0, 0, 0},
                      MarkCase{"WildDrawFour", code('Y', "WD4"), 0, 0, 0},
                      MarkCase{"EmptySlot", 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Eight cards fill the first row of seven and start a second one, which gives Down a card to
// reach.
TEST(ColourMark, EveryCardOfTheHandCarriesItsLetterAndTheCursorStillMoves) {
  TestGame g;
  g.state.settings.marks = true;
  g.setPlayerHand({code('B', "1"), code('G', "2"), code('R', "3"), code('Y', "4"), code('R', "W"),
                   code('Y', "S"), code('G', "WD4"), code('B', "D2")});
  g.con.setCursor(3, 1);
  layOutHand(g.con, g.state, g.state.hand.table.player, g.state.settings.marks);
  // The selected slot and the console cursor are set together, so that both point at card 1 when
  // the key arrives.
  g.state.view.cursor = 1;
  g.con.setCursor(3, 1);
  // Row 6 is the third interior row of the cards at row 3. Seven cards of nine columns with gaps
  // of two make 7 * 11 - 2 = 75 columns. The wild in slot 5 shows no letter, and slot 7 shows the
  // last word of its face.
  EXPECT_EQ(g.row(6).substr(0, 75),
            "|      B|  |      G|  |      R|  |######Y|  |       |  |######Y|  | Four  |");
  EXPECT_EQ(g.text(12, 1, 9), "|      B|");
  // Down adds seven slots, so card 1 leads to card 8 at (9,1), whose letter stands in (12,8).
  drawCursor(g.con, g.state, g.state.hand.table.player, key::kDown);
  EXPECT_EQ(g.cell(9, 1).fg, color::kWhite) << "the cursor frame moved to card 8";
  EXPECT_EQ(g.cell(3, 1).fg, color::kLightGrey);
  EXPECT_EQ(g.cell(12, 8).ch, 'B') << "the frame's move leaves the letter alone";
}

// ---- card cursor ----

const int kRows[] = {3, 9, 15, 21};
// Slots count from 1 with seven to a row, hence the subtraction before dividing: slot 7 gives 6 /
// 7 = 0 and row 3, slot 8 gives 7 / 7 = 1 and row 9. Slots above 28 would run past the table.
int rowOf(int slot) {
  return kRows[(slot - 1) / 7];
}
int columnOf(int slot) {
  return kCardColumns[(slot - 1) % 7];
}

// Lists the 24 border cells once each: 18 from the top and bottom rows, corners included, and 6
// from the sides, which therefore run only from offset 1 to 3.
std::vector<std::pair<int, int>> frameCells(int r, int c) {
  std::vector<std::pair<int, int>> cells;
  for (int j = 0; j < 9; ++j) {
    cells.push_back({r, c + j});
    cells.push_back({r + 4, c + j});
  }
  for (int i = 1; i <= 3; ++i) {
    cells.push_back({r + i, c});
    cells.push_back({r + i, c + 8});
  }
  return cells;
}

// A hand of mixed colours, so each frame is drawn on its own card's ground.
void dealMixedHand(TestGame& g, int count) {
  const CardCode kinds[] = {code('B', "7"), code('Y', "5"), code('G', "D2"), code('R', "R"),
                            code('B', "W"), code('Y', "S"), code('R', "3")};
  // Clearing first leaves 0 in the slots beyond count, so the hand ends where count says it does.
  g.state.hand.table.player.cards.fill(0);
  // Seven kinds for seven columns means that cards below one another are alike: slot 8 repeats
  // slot 1.
  for (int i = 1; i <= count; ++i) g.state.hand.table.player.cards[i] = kinds[(i - 1) % 7];
  g.state.hand.table.player.count = static_cast<std::int16_t>(count);
  g.con.setCursor(3, 1);
  // The layout is entered with the console cursor on the first card's corner, and the cursor is
  // put back there afterwards because the moves start from card 1.
  layOutHand(g.con, g.state, g.state.hand.table.player, g.state.settings.marks);
  g.state.view.cursor = 1;
  g.con.setCursor(3, 1);
}

struct MoveCase {
  const char* name;
  int count;
  int start;
  Key key;
  int wantSlot;
};

class CursorMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMove, SelectsTheCardAndMovesTheHighlight) {
  const MoveCase& m = GetParam();
  TestGame g;
  dealMixedHand(g, m.count);
  // The starting slot is reached with real key presses, start - 1 of them, so that the highlight,
  // view.cursor and console cursor agree as they would in play.
  for (int i = 1; i < m.start; ++i)
    drawCursor(g.con, g.state, g.state.hand.table.player, key::kRight);
  ASSERT_EQ(g.state.view.cursor, m.start);
  // A copy taken after the setup moves, so later differences come from the tested key alone.
  const Screen before = g.con.screen();
  // An unusual pair of colours, so that the check for light grey on black passes only if
  // drawCursor sets them itself.
  g.con.setColor(12, 3);

  drawCursor(g.con, g.state, g.state.hand.table.player, m.key);

  EXPECT_EQ(g.state.view.cursor, m.wantSlot);
  const int r = rowOf(m.wantSlot), c = columnOf(m.wantSlot);
  EXPECT_EQ(g.con.cursorRow(), r);
  EXPECT_EQ(g.con.cursorColumn(), c);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
  // Only the selected card's frame is white; every frame keeps its card's ground and characters.
  for (int slot = 1; slot <= m.count; ++slot) {
    // Checking the cards that are not selected too catches an old highlight left behind or a wrong
    // card lit.
    const int wantFg = slot == m.wantSlot ? 15 : 7;
    for (auto [fr, fc] : frameCells(rowOf(slot), columnOf(slot))) {
      const Cell& cell = g.cell(fr, fc);
      EXPECT_EQ(cell.fg, wantFg) << "slot " << slot << " frame at (" << fr << "," << fc << ")";
      EXPECT_EQ(cell.bg, cardBackground(g.state.hand.table.player.cards[slot])) << "slot " << slot;
      EXPECT_EQ(cell.ch, before.at(fr, fc).ch);
    }
  }
  // Interiors are untouched.
  for (int slot = 1; slot <= m.count; ++slot) {
    // Whole cells are compared here, colours included, whereas a frame may change its foreground.
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 7; ++j) {
        const int cr = rowOf(slot) + i, cc = columnOf(slot) + j;
        EXPECT_EQ(g.cell(cr, cc), before.at(cr, cc)) << "(" << cr << "," << cc << ")";
      }
    }
  }
}

// Up and Down move by seven and stay put when no card is there: with ten cards, Down from 3
// reaches 10, but from 4 it would need slot 11. Left and Right step by one, cross row ends, and
// wrap between the first and last card. With a single card each arrow leads back to it, and other
// keys leave the selection alone.
INSTANTIATE_TEST_SUITE_P(
    Moves, CursorMove,
    ::testing::Values(MoveCase{"RightAlongARow", 10, 2, key::kRight, 3},
                      MoveCase{"RightOnTheLastCardWrapsToTheFirst", 5, 5, key::kRight, 1},
                      MoveCase{"RightOnTheLastOfTwoRowsWrapsToTheFirst", 10, 10, key::kRight, 1},
                      MoveCase{"RightFromColumn67StartsTheNextRow", 10, 7, key::kRight, 8},
                      MoveCase{"LeftAlongARow", 10, 3, key::kLeft, 2},
                      MoveCase{"LeftOnTheFirstCardWrapsToTheLast", 5, 1, key::kLeft, 5},
                      MoveCase{"LeftOnTheFirstCardWrapsToTheLastOfRowTwo", 10, 1, key::kLeft, 10},
                      MoveCase{"LeftFromColumn1GoesToColumn67Above", 10, 8, key::kLeft, 7},
                      MoveCase{"LeftFromColumn1OfTheFourthRow", 28, 22, key::kLeft, 21},
                      MoveCase{"UpFromTheSecondRow", 10, 9, key::kUp, 2},
                      MoveCase{"UpOnTheFirstRowStays", 10, 2, key::kUp, 2},
                      MoveCase{"DownWhenSevenCardsFollow", 10, 3, key::kDown, 10},
                      MoveCase{"DownWhenFewerThanSevenFollowStays", 10, 4, key::kDown, 4},
                      MoveCase{"DownToTheFourthRow", 28, 21, key::kDown, 28},
                      MoveCase{"DownOnTheFourthRowStays", 28, 22, key::kDown, 22},
                      MoveCase{"UpFromTheFourthRow", 28, 28, key::kUp, 21},
                      MoveCase{"RightOnCard28WrapsToTheFirst", 28, 28, key::kRight, 1},
                      MoveCase{"OneCardRightStays", 1, 1, key::kRight, 1},
                      MoveCase{"OneCardLeftStays", 1, 1, key::kLeft, 1},
                      MoveCase{"OneCardUpStays", 1, 1, key::kUp, 1},
                      MoveCase{"OneCardDownStays", 1, 1, key::kDown, 1},
                      MoveCase{"EndKeyMovesNothing", 10, 5, key::kEnd, 5},
                      MoveCase{"LetterMovesNothing", 10, 5, 'x', 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CursorMove, LeftWrapFollowsTheRecordedLastCard) {
  // The wrap target comes from the last layout, not from the count.
  TestGame g;
  dealMixedHand(g, 10);
  // This must follow dealMixedHand, whose layout would otherwise overwrite it. Slot 10 really lies
  // at (9,23), so the made-up place tells the recorded position from a computed one.
  g.state.view.lastCardRow = 15;
  g.state.view.lastCardColumn = 45;
  drawCursor(g.con, g.state, g.state.hand.table.player, key::kLeft);
  // The slot number is still that of the tenth card; only the place on the screen follows the
  // record.
  EXPECT_EQ(g.state.view.cursor, 10);
  EXPECT_EQ(g.con.cursorRow(), 15);
  EXPECT_EQ(g.con.cursorColumn(), 45);
  // No card is drawn at this spot, yet the highlight goes there, which shows that the frame uses
  // the recorded place too.
  EXPECT_EQ(g.cell(15, 45).fg, color::kWhite);
}

}  // namespace
}  // namespace telva::testing
