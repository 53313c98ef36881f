// The board: header, the computer's line in every cheat mode, full and partial redraws, the
// one-card alerts, the key legend and the wild colour label.

#include "screen/board.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/card_face.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva::testing {
namespace {

// Row 25 with the computer area text over the blanks before "Card in Play".
std::string playAreaRow(const std::string& computer) {
  // The inner padding puts the label in columns 67 to 78, so the text passed in may be at most 66
  // characters long. Rows whose computer text runs further are spelled out in their test cases
  // instead.
  return padded(padded(computer, 66) + "Card in Play");
}

// Each card takes two cells, a mark and a blank. After the 14 characters of "Computer has  ",
// seven cards fill columns 15 to 28 and the "=" falls in column 29. Zero or less gives an empty
// string.
std::string blocks(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "# ";
  return out;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Fills the computer's hand from slot 1, as i is raised before each store; slot 0 stays 0. The old
// hand is cleared first so that a shorter one leaves no cards behind it. The count is a separate
// field and has to match the cards, so a test that fills the array itself must set it too.
void setComputerCards(TestGame& g, const std::vector<CardCode>& cards) {
  g.state.hand.table.computer.cards.fill(0);
  int i = 0;
  for (CardCode c : cards) g.state.hand.table.computer.cards[++i] = c;
  g.state.hand.table.computer.count = static_cast<std::int16_t>(i);
}

// Has each of the four colours, a repeated blue and both kinds of wild card. The wild cards are
// coded with B and Y, yet the colour tables expect 5 for them, so a wild card drawn in the colour
// of its code letter would fail.
std::vector<CardCode> sevenMixed() {
  return {code('B', "7"), code('G', "2"),   code('R', "9"), code('Y', "5"),
          code('B', "W"), code('Y', "WD4"), code('B', "0")};
}

// Cards whose supercheat tokens run past column 80.
std::vector<CardCode> wideHandEndingInWD4() {
  // Hand of 28 cards, ordered so that the right edge cuts a token. From column 15 the W tokens
  // reach 22, R 38, S 46 and D2 70. WD4 takes four cells with its blank: 71 to 74, 75 to 78, then
  // 79 to 82, of which "WD" fits.
  std::vector<CardCode> h;
  for (char c : {'B', 'G', 'R', 'Y'}) h.push_back(code(c, "W"));
  for (char c : {'B', 'G', 'R', 'Y'})
    for (int k : {1, 2}) h.push_back(code(c, "R", k));
  for (char c : {'B', 'G'})
    for (int k : {1, 2}) h.push_back(code(c, "S", k));
  for (char c : {'B', 'G', 'R', 'Y'})
    for (int k : {1, 2}) h.push_back(code(c, "D2", k));
  for (char c : {'B', 'G', 'R', 'Y'}) h.push_back(code(c, "WD4"));
  return h;
}

// The same 28 cards in another order, so that a token and its blank end exactly at the edge. WD4
// reaches column 30, D2 54, W 62 and R 78, which leaves 79 and 80 for the first "S ". The other
// three S cards and the count don't fit.
std::vector<CardCode> wideHandEndingAtColumn80() {
  std::vector<CardCode> h;
  for (char c : {'B', 'G', 'R', 'Y'}) h.push_back(code(c, "WD4"));
  for (char c : {'B', 'G', 'R', 'Y'})
    for (int k : {1, 2}) h.push_back(code(c, "D2", k));
  for (char c : {'B', 'G', 'R', 'Y'}) h.push_back(code(c, "W"));
  for (char c : {'B', 'G', 'R', 'Y'})
    for (int k : {1, 2}) h.push_back(code(c, "R", k));
  for (char c : {'B', 'G'})
    for (int k : {1, 2}) h.push_back(code(c, "S", k));
  return h;
}

// The parentheses choose the constructor that makes n copies. Braces could be taken as a list
// holding n and the card as two elements.
std::vector<CardCode> sameCard(CardCode card, int n) {
  return std::vector<CardCode>(n, card);
}

TEST(Header, GameNameBetweenTwoShortLines) {
  TestGame g;
  // An unusual colour is set beforehand, so the header passes only if it chooses its own colours
  // and doesn't inherit the caller's.
  g.con.setColor(12, 3);
  drawHeader(g.con);
  EXPECT_EQ(g.row(kHeaderRow),
            padded(std::string(16, ' ') + "-----      T    E    L    V    A      -----"));
  // The text is 43 characters long after 16 blanks, which makes columns 17 to 59.
  for (int c = 17; c <= 59; ++c) {
    EXPECT_EQ(g.cell(kHeaderRow, c).fg, color::kLightGrey) << c;
    EXPECT_EQ(g.cell(kHeaderRow, c).bg, color::kBlack) << c;
  }
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
}

// ---- the computer's line ----

struct Span {
  // The column counts from 1 and the length includes the blank after a token: {15, 4, 5} is "WD4 "
  // in columns 15 to 18 with foreground 5.
  int column, length, fg;
};

struct PlayAreaCase {
  const char* name;
  Cheat cheat;
  std::vector<CardCode> hand;
  std::string row25;
  std::vector<Span> colours;  // cells not listed are 7
  // Last and with a default, so cases without marks can leave it out.
  bool marks = false;
};

// Carries the parameter for the TEST_P below. The plain TEST with the same suite name further down
// doesn't derive from this class and has no parameter.
class PlayArea : public ::testing::TestWithParam<PlayAreaCase> {};

// Draws one hand and compares all 80 cells of the row, text and colour, then checks what the call
// must leave alone: row 24, the scroll count and the cursor position. The colour is treated
// differently from the cursor: it must end as light grey on black, not as the caller had it.
TEST_P(PlayArea, Row25) {
  const PlayAreaCase& pc = GetParam();
  TestGame g;
  g.state.settings.cheat = pc.cheat;
  g.state.settings.marks = pc.marks;
  setComputerCards(g, pc.hand);
  // A witness for scrolling. The clipped cases write up to the last column of the bottom row, and
  // a scroll there would move this text up.
  g.con.setCursor(24, 1);
  g.con.putText("row 24 stays");
  // A position away from the computer's line and a colour other than the normal one, so that the
  // checks on both at the end mean something.
  g.con.setCursor(20, 33);
  g.con.setColor(12, 3);

  drawPlayArea(g.con, g.state.board.cells, g.state.settings, g.table());

  EXPECT_EQ(g.row(kComputerRow), pc.row25);
  // One entry more than the columns, so that a column number is the index; entry 0 is unused.
  // Cells outside the listed spans keep 7, among them the count and the label.
  std::vector<int> fg(81, 7);
  for (const Span& s : pc.colours)
    for (int c = s.column; c < s.column + s.length; ++c) fg[c] = s.fg;
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(g.cell(kComputerRow, c).fg, fg[c]) << "column " << c;
    EXPECT_EQ(g.cell(kComputerRow, c).bg, color::kBlack) << "column " << c;
  }
  EXPECT_EQ(g.row(24), padded("row 24 stays"));
  EXPECT_EQ(g.con.screen().scrollCount(), 0);
  EXPECT_EQ(g.con.cursorRow(), kMessageRow);
  EXPECT_EQ(g.con.cursorColumn(), 33);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
}

// In each case the first card starts in column 15. Blocks and mark letters take two cells, so 28
// of them end at column 70 and "= 28 " takes 71 to 75, leaving "lay" of the label. Full cheat
// tokens vary in width: WD4, 5 and D2 start at 15, 19 and 21. When the tokens reach column 80,
// neither the count nor the label is expected. The names become part of the test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CheatModes, PlayArea,
    ::testing::Values(
        PlayAreaCase{"OffSevenCards",
                     Cheat::Off,
                     sevenMixed(),
                     playAreaRow("Computer has  " + blocks(7) + "= 7 "),
                     {}},
        PlayAreaCase{
            "CheatColoursByCard",
            Cheat::ByColour,
            sevenMixed(),
            playAreaRow("Computer has  " + blocks(7) + "= 7 "),
            {{15, 2, 9}, {17, 2, 2}, {19, 2, 4}, {21, 2, 14}, {23, 2, 5}, {25, 2, 5}, {27, 2, 9}}},
        PlayAreaCase{"SupercheatTokens",
                     Cheat::Full,
                     {code('B', "WD4"), code('R', "5"), code('G', "D2")},
                     playAreaRow("Computer has  WD4 5 D2 = 3 "),
                     {{15, 4, 5}, {19, 2, 4}, {21, 3, 2}}},
        PlayAreaCase{
            "SupercheatEveryColour",
            Cheat::Full,
            sevenMixed(),
            playAreaRow("Computer has  7 2 9 5 W WD4 0 = 7 "),
            {{15, 2, 9}, {17, 2, 2}, {19, 2, 4}, {21, 2, 14}, {23, 2, 5}, {25, 4, 5}, {29, 2, 9}}},
        PlayAreaCase{"EmptyHand", Cheat::Off, {}, playAreaRow("Computer has  = 0 "), {}},
        // 28 blocks and the count end at column 75, over the start of the label.
        PlayAreaCase{"OffTwentyEightCardsCoverTheLabel",
                     Cheat::Off,
                     sameCard(code('G', "4"), 28),
                     padded("Computer has  " + blocks(28) + "= 28 lay"),
                     {}},
        PlayAreaCase{"SupercheatClippedInsideAToken",
                     Cheat::Full,
                     wideHandEndingInWD4(),
                     "Computer has  W W W W R R R R R R R R S S S S D2 D2 D2 D2 D2 D2 D2 D2 WD4 "
                     "WD4 WD",
                     {{15, 8, 5},
                      {23, 4, 9},
                      {27, 4, 2},
                      {31, 4, 4},
                      {35, 4, 14},
                      {39, 4, 9},
                      {43, 4, 2},
                      {47, 6, 9},
                      {53, 6, 2},
                      {59, 6, 4},
                      {65, 6, 14},
                      {71, 10, 5}}},
        PlayAreaCase{"SupercheatEndingExactlyAtColumn80",
                     Cheat::Full,
                     wideHandEndingAtColumn80(),
                     "Computer has  WD4 WD4 WD4 WD4 D2 D2 D2 D2 D2 D2 D2 D2 W W W W R R R R R R R "
                     "R S ",
                     {{15, 16, 5},
                      {31, 6, 9},
                      {37, 6, 2},
                      {43, 6, 4},
                      {49, 6, 14},
                      {55, 8, 5},
                      {63, 4, 9},
                      {67, 4, 2},
                      {71, 4, 4},
                      {75, 4, 14},
                      {79, 2, 9}}},
        PlayAreaCase{"CheatTwentyEightBlocks",
                     Cheat::ByColour,
                     sameCard(code('Y', "1"), 28),
                     padded("Computer has  " + blocks(28) + "= 28 lay"),
                     {{15, 56, 14}}},
        // With marks each card is its letter instead of a block, W for a wild card.
        PlayAreaCase{"MarksOffCheatStillBlocks",
                     Cheat::Off,
                     sevenMixed(),
                     playAreaRow("Computer has  " + blocks(7) + "= 7 "),
                     {},
                     true},
        PlayAreaCase{
            "MarksCheatLetters",
            Cheat::ByColour,
            sevenMixed(),
            playAreaRow("Computer has  B G R Y W W B = 7 "),
            {{15, 2, 9}, {17, 2, 2}, {19, 2, 4}, {21, 2, 14}, {23, 2, 5}, {25, 2, 5}, {27, 2, 9}},
            true},
        PlayAreaCase{"MarksSupercheatLetterThenValue",
                     Cheat::Full,
                     {code('B', "WD4"), code('R', "5"), code('G', "D2"), code('Y', "W"),
                      code('Y', "S"), code('B', "R")},
                     playAreaRow("Computer has  WD4 R5 GD2 W YS BR = 6 "),
                     {{15, 4, 5}, {19, 3, 4}, {22, 4, 2}, {26, 2, 5}, {28, 3, 14}, {31, 3, 9}},
                     true},
        // Longer tokens still stop at column 80, inside a token if need be.
        PlayAreaCase{"MarksSupercheatClippedAtColumn80",
                     Cheat::Full,
                     sameCard(code('G', "D2"), 22),
                     "Computer has  GD2 GD2 GD2 GD2 GD2 GD2 GD2 GD2 GD2 GD2 GD2 GD2 GD2 GD2 GD2 "
                     "GD2 GD",
                     {{15, 66, 2}},
                     true},
        PlayAreaCase{"MarksCheatTwentyEightLetters",
                     Cheat::ByColour,
                     sameCard(code('R', "1"), 28),
                     padded("Computer has  " +
                            [] {
                              // 28 letters with blanks take 56 cells, as many as 28 blocks, so the
                              // count covers the label at the same place.
                              std::string s;
                              for (int i = 0; i < 28; ++i) s += "R ";
                              return s;
                            }() +
                            "= 28 lay"),
                     {{15, 56, 4}},
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// After a character in column 80 the cursor reports column 81, and the wrap waits for the next
// character. The drawing has to restore that state as it was. If it came back to column 80, the
// "x" would replace the "9"; the last check guards against this.
TEST(PlayArea, ACursorPastTheEndOfARowComesBackWhereTheNextCharacterWouldGo) {
  TestGame g;
  setComputerCards(g, sevenMixed());
  g.con.setCursor(20, 71);
  g.con.putText("0123456789");  // ends in column 80
  // Stops the test here if the waiting wrap was not set up, as the checks after it would prove
  // nothing.
  ASSERT_EQ(g.con.cursorColumn(), 81);
  drawPlayArea(g.con, g.state.board.cells, g.state.settings, g.table());
  EXPECT_EQ(g.con.cursorRow(), kMessageRow);
  EXPECT_EQ(g.con.cursorColumn(), 81);
  g.con.putText("x");
  EXPECT_EQ(g.text(21, 1, 1), "x");
  EXPECT_EQ(g.text(kMessageRow, 71, 10), "0123456789");
}

// ---- full redraw ----

void startBoard(TestGame& g, std::initializer_list<CardCode> hand) {
  // The computer gets seven cards, so the length of the player's hand alone decides whether a
  // redraw stops for a one-card alert. Callers that expect no wait pass two cards or more.
  g.setPlayerHand(hand);
  setComputerCards(g, sevenMixed());
  g.state.hand.table.cardInPlay = code('R', "5");
}

::testing::AssertionResult sameCells(const Screen& a, const Screen& b, int row, int column,
                                     int rows, int columns) {
  // Takes a start and a size, not two corners: 19, 68, 5, 9 covers rows 19 to 23 and columns 68 to
  // 76. It stops at the first cell that differs and names it.
  for (int r = row; r < row + rows; ++r)
    for (int c = column; c < column + columns; ++c)
      if (!(a.at(r, c) == b.at(r, c)))
        return ::testing::AssertionFailure() << "cell (" << r << "," << c << ") differs";
  return ::testing::AssertionSuccess();
}

// A card drawn alone at a place, for comparison.
Screen cardAlone(CardCode card, int row, int column) {
  // Uses a game of its own so that nothing around the card can touch it, and returns the screen by
  // value because that game ends with the function. The marks setting is that of a fresh game, so
  // the result matches boards that keep the same setting.
  TestGame ref;
  drawCardFace(ref.con, card, row, column, ref.state.settings.marks);
  return ref.con.screen();
}

TEST(RedrawBoard, DrawsTheWholeBoardFromAClearedScreen) {
  TestGame g;
  // Leaves old text on all 25 rows, which the redraw has to clear. It stops one column short of
  // the edge.
  for (int r = 1; r <= 25; ++r) {
    g.con.setCursor(r, 1);
    g.con.putText(std::string(79, 'x'));
  }
  g.con.setColor(14, 1);
  startBoard(g, {code('B', "7"), code('Y', "D2"), code('G', "S")});

  redrawBoard(g.ctx, g.table());

  EXPECT_EQ(g.row(kHeaderRow),
            padded(std::string(16, ' ') + "-----      T    E    L    V    A      -----"));
  EXPECT_EQ(g.row(2), std::string(80, ' '));
  // A card is 9 wide with a gap of 2, so cards in a row start at columns 1, 12, 23 and so on, and
  // the seventh at 67.
  EXPECT_EQ(g.row(kHandTopRow), padded("+-------+  +-------+  +-------+"));
  EXPECT_EQ(g.row(4), padded("| 7     |  | Draw  |  | Skip  |"));
  EXPECT_EQ(g.row(5), padded("|       |  |#Two###|  |       |"));
  EXPECT_EQ(g.cell(kHandTopRow, 1).fg, color::kWhite);  // the card cursor on the first card
  EXPECT_EQ(g.cell(kHandTopRow, 12).fg, color::kLightGrey);
  // Three cards need just the first row of the hand, whose faces end in row 7. Row 19 is left out
  // because the card in play starts there.
  for (int r = 8; r <= 18; ++r) EXPECT_EQ(g.row(r), std::string(80, ' ')) << r;
  EXPECT_TRUE(sameCells(g.con.screen(), cardAlone(code('R', "5"), 19, 68), 19, 68, 5, 9));
  // The message row crosses the card in play from column 68 on, so only the 67 columns left of it
  // must be blank.
  EXPECT_EQ(g.row(kMessageRow).substr(0, 67), std::string(67, ' '));
  EXPECT_EQ(g.row(kComputerRow), playAreaRow("Computer has  " + blocks(7) + "= 7 "));
  // The blanks of the board are light grey on black whatever colour the caller left.
  for (int r : {2, 12, 24}) {
    EXPECT_EQ(g.cell(r, 40).fg, color::kLightGrey);
    EXPECT_EQ(g.cell(r, 40).bg, color::kBlack);
  }
  // With three cards against seven no side is down to its last card, so the redraw must neither
  // wait nor sound a tone.
  EXPECT_TRUE(g.timeline().empty());
  EXPECT_TRUE(g.logOf(LogEntry::Kind::Tone).empty());
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
  EXPECT_EQ(g.con.screen().scrollCount(), 0);
}

// The two cards overlap: card 21 covers rows 15 to 19 and columns 67 to 75, the card in play rows
// 19 to 23 and columns 68 to 76. In the shared cells of row 19 the card in play must win, so it
// has to be drawn after the hand.
TEST(RedrawBoard, CardInPlayCoversCard21) {
  TestGame g;
  g.state.hand.table.player.cards.fill(0);
  for (int i = 1; i <= 21; ++i) g.state.hand.table.player.cards[i] = code('B', "3");
  g.state.hand.table.player.count = 21;
  setComputerCards(g, sevenMixed());
  g.state.hand.table.cardInPlay = code('Y', "8");
  redrawBoard(g.ctx, g.table());
  EXPECT_TRUE(sameCells(g.con.screen(), cardAlone(code('Y', "8"), 19, 68), 19, 68, 5, 9));
  // Card 21 (row 15, column 67) keeps its left column, which the card in play does not reach.
  EXPECT_EQ(g.text(19, 67, 1), "+");
  EXPECT_EQ(g.cell(19, 67).bg, color::kBlue);
}

// The rows of the hand start 6 apart, at 3, 9, 15 and 21, so a card of the fourth row would have
// its bottom border in row 25. The computer's line takes that row and must be drawn after the
// hand.
TEST(RedrawBoard, FourthRowLosesItsBottomBordersToTheComputerLine) {
  TestGame g;
  g.state.hand.table.player.cards.fill(0);
  for (int i = 1; i <= 28; ++i) g.state.hand.table.player.cards[i] = code('G', "6");
  g.state.hand.table.player.count = 28;
  setComputerCards(g, sevenMixed());
  g.state.hand.table.cardInPlay = code('R', "R");
  redrawBoard(g.ctx, g.table());
  EXPECT_EQ(g.row(kComputerRow), playAreaRow("Computer has  " + blocks(7) + "= 7 "));
  // Six cards of 11 columns each, gap included, give the 66 columns compared.
  EXPECT_EQ(g.row(24).substr(0, 66), repeated("|       |  ", 6));
  EXPECT_EQ(g.con.screen().scrollCount(), 0);
}

// ---- one-card alerts ----

// The alert blinks: yellow for the player's last card, light cyan for the computer's.
constexpr int kYellowBlink = color::kBlink + color::kYellow;
constexpr int kCyanBlink = color::kBlink + color::kLightCyan;

// One side's alert in one sound setting. The player's alert belongs to the full redraw and the
// computer's to the partial one, so computerSide picks both the hands and the function under test.
struct AlertCase {
  const char* name;
  bool computerSide;  // refreshPlayArea and the computer's count, else redrawBoard
  int sound;
  int alertFg;
  // The two sides differ here: the blanks are light grey after the player's alert but keep the
  // blinking cyan after the computer's. It doesn't show on screen, as the cells are blank on
  // black.
  int blankFg;  // colour of the blanks that end the alert
};

class OneCardAlert : public ::testing::TestWithParam<AlertCase> {};

// The alert is gone when the call returns, so its look is checked on the frame recorded with the
// wait, and the final screen is checked for the blanks that replace it.
TEST_P(OneCardAlert, BlinksForTwoSeconds) {
  const AlertCase& a = GetParam();
  TestGame g;
  g.state.settings.sound = static_cast<std::int16_t>(a.sound);
  // The side not under test holds more than one card. The type is spelled out because a bare
  // braced list can't be an operand of the conditional operator.
  g.setPlayerHand(a.computerSide ? std::initializer_list<CardCode>{code('B', "1"), code('B', "2")}
                                 : std::initializer_list<CardCode>{code('B', "1")});
  if (a.computerSide) {
    setComputerCards(g, {code('G', "8")});
  } else {
    setComputerCards(g, sevenMixed());
  }
  g.state.hand.table.cardInPlay = code('R', "5");

  if (a.computerSide) {
    refreshPlayArea(g.con, g.state.board.cells, g.state.settings, g.table());
  } else {
    redrawBoard(g.ctx, g.table());
  }

  EXPECT_EQ(g.timeline(), std::vector<std::string>{"W2"});
  const auto tones = g.logOf(LogEntry::Kind::Tone);
  if (a.sound != 0) {
    // An assertion that ends the test, since the next lines read tones[0].
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].freqHz, tone::kWarningHz);
    EXPECT_EQ(tones[0].ticks, 1);
  } else {
    EXPECT_TRUE(tones.empty());
  }
  const Screen during = g.logOf(LogEntry::Kind::Wait).at(0).frame;
  EXPECT_EQ(readable(during.textAt(kComputerRow, 55, 9)), "T E L V A");
  for (int c = 55; c <= 63; ++c) {
    EXPECT_EQ(during.at(25, c).fg, a.alertFg) << c;
    EXPECT_EQ(during.at(25, c).bg, color::kBlack) << c;
  }
  // Nine blanks cover the nine cells of "T E L V A", columns 55 to 63.
  EXPECT_EQ(g.text(kComputerRow, 55, 9), "         ");
  for (int c = 55; c <= 63; ++c) EXPECT_EQ(g.cell(kComputerRow, c).fg, a.blankFg) << c;
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    BothSides, OneCardAlert,
    ::testing::Values(AlertCase{"PlayerSoundOff", false, 0, kYellowBlink, color::kLightGrey},
                      AlertCase{"PlayerSoundOn", false, -1, kYellowBlink, color::kLightGrey},
                      AlertCase{"ComputerSoundOff", true, 0, kCyanBlink, kCyanBlink},
                      AlertCase{"ComputerSoundOn", true, -1, kCyanBlink, kCyanBlink}),
    [](const auto& info) { return std::string(info.param.name); });

// Both sides hold one card, and each function must still alert for its own side alone: two waits
// in all, yellow from the redraw and then cyan from the refresh.
TEST(OneCardAlert, NoneWithMoreThanOneCardOrOnTheOtherSidesRedraw) {
  TestGame g;
  g.setPlayerHand({code('B', "1")});
  setComputerCards(g, {code('G', "8")});
  g.state.hand.table.cardInPlay = code('R', "5");
  // The computer's single card gives no alert in a full redraw, the player's none in a refresh.
  redrawBoard(g.ctx, g.table());
  refreshPlayArea(g.con, g.state.board.cells, g.state.settings, g.table());
  EXPECT_EQ(g.timeline(), (std::vector<std::string>{"W2", "W2"}));
  const auto waits = g.logOf(LogEntry::Kind::Wait);
  EXPECT_EQ(waits[0].frame.at(kComputerRow, kAlertColumn).fg, kYellowBlink);
  EXPECT_EQ(waits[1].frame.at(kComputerRow, kAlertColumn).fg, kCyanBlink);

  // Two cards on each side is the smallest hand without an alert, so neither call may wait.
  TestGame many;
  many.setPlayerHand({code('B', "1"), code('B', "2")});
  setComputerCards(many, {code('G', "8"), code('G', "9")});
  redrawBoard(many.ctx, many.table());
  refreshPlayArea(many.con, many.state.board.cells, many.state.settings, many.table());
  EXPECT_TRUE(many.timeline().empty());
}

// 19 blocks end at column 52 and "= " takes 53 and 54, so the count would start in column 55, just
// where the alert is written. The alert is drawn over the count, and its closing blanks leave the
// line ending in "= " with no number.
TEST(OneCardAlert, CoversALongComputerLineAndLeavesItsPlaceBlank) {
  TestGame g;
  g.setPlayerHand({code('B', "1")});
  g.state.hand.table.computer.cards.fill(0);
  for (int i = 1; i <= 19; ++i) g.state.hand.table.computer.cards[i] = code('R', "2");
  g.state.hand.table.computer.count = 19;
  g.state.hand.table.cardInPlay = code('R', "5");
  redrawBoard(g.ctx, g.table());
  const Screen during = g.logOf(LogEntry::Kind::Wait).at(0).frame;
  EXPECT_EQ(readable(during.rowText(25)),
            playAreaRow("Computer has  " + blocks(19) + "= T E L V A"));
  EXPECT_EQ(g.row(kComputerRow), playAreaRow("Computer has  " + blocks(19) + "= "));
}

// ---- partial redraw ----

TEST(RefreshPlayArea, BlanksRows24And25AndRedrawsTheCardInPlay) {
  // A full hand of 28 puts cards in rows 21 to 25, so the refresh works over the lower part of the
  // hand and not over empty cells.
  TestGame g;
  g.state.hand.table.player.cards.fill(0);
  for (int i = 1; i <= 28; ++i) g.state.hand.table.player.cards[i] = code('G', "6");
  g.state.hand.table.player.count = 28;
  setComputerCards(g, sevenMixed());
  g.state.hand.table.cardInPlay = code('R', "5");
  redrawBoard(g.ctx, g.table());
  showWildLabel(g.con, g.state.board.cells, Colour::Green);
  // Marks the last column of row 24. The refresh blanks columns 1 to 79 and must leave this "z" in
  // place.
  g.con.setCursor(24, 80);
  g.con.putText("z");
  g.con.setCursor(20, 1);
  g.con.putText("Computer's turn.");
  // A copy taken after all the setup, the message included, so that later differences come from
  // the refresh.
  const Screen before = g.con.screen();
  g.state.hand.table.cardInPlay = code('B', "WD4");
  // Two cards, so the refresh shows no alert and the timeline stays empty.
  setComputerCards(g, {code('B', "3"), code('R', "3")});

  refreshPlayArea(g.con, g.state.board.cells, g.state.settings, g.table());

  EXPECT_EQ(g.row(kWildLabelRow), std::string(79, ' ') + "z");
  for (int c = 1; c <= 79; ++c) EXPECT_EQ(g.cell(kWildLabelRow, c).fg, color::kLightGrey) << c;
  EXPECT_EQ(g.row(kComputerRow), playAreaRow("Computer has  " + blocks(2) + "= 2 "));
  EXPECT_TRUE(sameCells(g.con.screen(), cardAlone(code('B', "WD4"), 19, 68), 19, 68, 5, 9));
  // The hand, its highlight and the message line stay as they were.
  EXPECT_TRUE(sameCells(g.con.screen(), before, 1, 1, 18, 80));
  // Rows 19 to 23 left of the card in play, which include the message in row 20 and most of the
  // fourth row of cards.
  EXPECT_TRUE(sameCells(g.con.screen(), before, 19, 1, 5, 67));
  EXPECT_TRUE(g.timeline().empty());
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
}

// ---- key legend ----

TEST(KeyLegend, EightPiecesInAlternatingColours) {
  TestGame g;
  g.state.tally.gameNumber = 1;
  g.con.setColor(12, 3);
  showKeyLegend(g.con, g.state.tally.gameNumber == 1);
  struct Piece {
    int column;
    std::string text;
    int fg;
  };
  // The pieces join without gaps from column 1 to 79: "  {S}" takes 1 to 5, the next 20 characters
  // 6 to 25, and so on to ": Quit.    " in 69 to 79. A change in the length of one piece moves the
  // start of all those after it.
  const Piece pieces[] = {
      {1, "  {S}", 14},  {6, "OUND mode is OFF.   ", 7},
      {26, "{C}", 14},   {29, "HEAT mode is OFF.    ", 7},
      {50, "{?}", 14},   {53, ": Help.    ", 7},
      {64, "{Esc}", 14}, {69, ": Quit.    ", 7},
  };
  for (const Piece& p : pieces) {
    const int n = static_cast<int>(p.text.size());
    EXPECT_EQ(g.text(kComputerRow, p.column, n), p.text);
    for (int c = p.column; c < p.column + n; ++c) {
      EXPECT_EQ(g.cell(kComputerRow, c).fg, p.fg) << c;
      EXPECT_EQ(g.cell(kComputerRow, c).bg, color::kBlack) << c;
    }
  }
  // The one column that no piece covers. With it left blank, the bottom row isn't written to its
  // edge.
  EXPECT_EQ(g.text(kComputerRow, 80, 1), " ");
  EXPECT_EQ(g.con.screen().scrollCount(), 0);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
  // What the player sees during the pause.
  EXPECT_EQ(readable(g.logOf(LogEntry::Kind::Pause).at(0).frame.rowText(25)), g.row(kComputerRow));
}

// The expected timeline entry: "P5" is a pause of five seconds, "P1" of one. A pause differs from
// the "W" entries of the alerts in that a key can end it.
struct LegendPause {
  int gameNumber;
  std::string pause;
};

class KeyLegendPause : public ::testing::TestWithParam<LegendPause> {};

TEST_P(KeyLegendPause, LongerInTheFirstGame) {
  TestGame g;
  g.state.tally.gameNumber = GetParam().gameNumber;
  showKeyLegend(g.con, g.state.tally.gameNumber == 1);
  EXPECT_EQ(g.timeline(), std::vector<std::string>{GetParam().pause});
}

// Game 2 is the first with the short pause, and game 7 shows that it stays short later on.
INSTANTIATE_TEST_SUITE_P(Games, KeyLegendPause,
                         ::testing::Values(LegendPause{1, "P5"}, LegendPause{2, "P1"},
                                           LegendPause{7, "P1"}));

// The key comes 1.5 seconds into a pause of 5, and the elapsed time must stop there. The pause may
// notice the key but not take it, so that the next read still gets the 'c'.
TEST(KeyLegend, AKeyEndsThePauseAndStaysQueued) {
  TestGame g;
  g.state.tally.gameNumber = 1;
  g.backend.pressAt(1.5, 'c');
  showKeyLegend(g.con, g.state.tally.gameNumber == 1);
  EXPECT_DOUBLE_EQ(g.backend.elapsed(), 1.5);
  EXPECT_EQ(g.con.readInput(), Input('c'));
}

// ---- wild colour label ----

struct LabelCase {
  // Turned into a colour by colourNamed; if that finds none, the test passes Colour::Wild, for
  // which no label may appear.
  std::string letter;
  std::string text;  // empty: nothing written
  int fg;
};

class WildLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(WildLabel, Row24Column69) {
  const LabelCase& lc = GetParam();
  TestGame g;
  g.con.setColor(12, 3);
  showWildLabel(g.con, g.state.board.cells, colourNamed(lc.letter).value_or(Colour::Wild));
  // 68 blanks put the label at column 69. With an empty text the same check demands a wholly blank
  // row.
  EXPECT_EQ(g.row(kWildLabelRow), padded(std::string(68, ' ') + lc.text));
  for (int c = 69; c < 69 + static_cast<int>(lc.text.size()); ++c) {
    EXPECT_EQ(g.cell(kWildLabelRow, c).fg, lc.fg) << c;
    EXPECT_EQ(g.cell(kWildLabelRow, c).bg, color::kBlack) << c;
  }
  // The closing colour is checked just for cases that write a label. When nothing is written, this
  // test makes no demand on the colour the caller had set.
  if (!lc.text.empty()) {
    EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
    EXPECT_EQ(g.con.screen().background(), color::kBlack);
  }
}

// The blanks are part of the labels and are coloured with them. " Green " is seven characters and
// ends in column 75; the other three are six and end in 74.
INSTANTIATE_TEST_SUITE_P(Colours, WildLabel,
                         ::testing::Values(LabelCase{"B", " Blue ", 9},
                                           LabelCase{"G", " Green ", 2},
                                           LabelCase{"R", "  Red ", 4},
                                           LabelCase{"Y", "Yellow", 14}, LabelCase{"", "", 0},
                                           LabelCase{"X", "", 0}));

// ---- colours on return ----

struct ProcedureCase {
  // A drawing procedure wrapped to take the game alone, so that functions with different arguments
  // can share one test.
  const char* name;
  std::function<void(TestGame&)> run;
};

class EndsInNormalColour : public ::testing::TestWithParam<ProcedureCase> {};

// Each procedure starts from colour 12 on 3 and must leave 7 on 0, so that text written after it
// doesn't pick up a leftover colour.
TEST_P(EndsInNormalColour, SevenOnZero) {
  TestGame g;
  // Two cards, so the redraw shows no alert and the colour checked is that of the ordinary path.
  startBoard(g, {code('Y', "4"), code('G', "W")});
  // Full cheat draws the computer's tokens in card colours, so the procedures that draw this line
  // have a colour change of their own to undo.
  g.state.settings.cheat = Cheat::Full;
  g.state.tally.gameNumber = 2;
  g.con.setCursor(20, 1);
  g.con.setColor(12, 3);
  GetParam().run(g);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
}

// A new drawing procedure with the same duty needs its own entry here. The wild label is given a
// real colour because Colour::Wild would write nothing.
INSTANTIATE_TEST_SUITE_P(
    Procedures, EndsInNormalColour,
    ::testing::Values(
        ProcedureCase{"DrawHeader", [](TestGame& g) { drawHeader(g.con); }},
        ProcedureCase{"DrawPlayArea",
                      [](TestGame& g) {
                        drawPlayArea(g.con, g.state.board.cells, g.state.settings, g.table());
                      }},
        ProcedureCase{"RedrawBoard", [](TestGame& g) { redrawBoard(g.ctx, g.table()); }},
        ProcedureCase{"RefreshPlayArea",
                      [](TestGame& g) {
                        refreshPlayArea(g.con, g.state.board.cells, g.state.settings, g.table());
                      }},
        ProcedureCase{"ShowKeyLegend", [](TestGame& g) { showKeyLegend(g.con, true); }},
        ProcedureCase{
            "ShowWildLabel",
            [](TestGame& g) { showWildLabel(g.con, g.state.board.cells, Colour::Yellow); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace telva::testing
