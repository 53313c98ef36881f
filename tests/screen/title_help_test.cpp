// The title screen's card spread, bands and version, and the help page row by row.

#include "screen/title_help.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/faults.hpp"
#include "game/setup.hpp"
#include "screen/card_face.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva::testing {
namespace {

// The title runs before the first game, while the hand origin is still unset.
struct TitleGame : TestGame {
  // The TestGame part is built first, so the body can put its origin back to 0. A card at row 1,
  // column 1 then does not stand on the origin and gets no highlight.
  TitleGame() {
    state.view.topRow = 0;
    state.view.leftColumn = 0;
  }
};

bool inBand(int r, int c) {
  return c >= 17 && c <= 59 && ((r >= 8 && r <= 10) || (r >= 14 && r <= 16));
}

TEST(TitleScreen, DemonstrationHandIsTheFirst28CardsOfTheDeck) {
  TitleGame g;
  g.con.clearScreen();
  titleScreen(g.ctx, dealTitleCards(g.state));
  // Slot 0 is not part of the deck. A copy is sorted, so the deck keeps its order for the
  // comparison with the hand below; the sorted codes must run up from 1 without a step missing,
  // which shows that no card is lost or doubled.
  std::vector<CardCode> deck(g.state.hand.table.deck.begin() + 1, g.state.hand.table.deck.end());
  std::sort(deck.begin(), deck.end());
  for (int i = 0; i < kDeckSize; ++i) EXPECT_EQ(deck[i], i + 1);
  EXPECT_EQ(g.state.hand.table.player.count, 28);
  for (int i = 1; i <= 28; ++i)
    EXPECT_EQ(g.state.hand.table.player.cards[i], g.state.hand.table.deck[i]) << i;
}

TEST(TitleScreen, FourRowsOfSevenCardsFromRowOne) {
  TitleGame g;
  g.con.clearScreen();
  titleScreen(g.ctx, dealTitleCards(g.state));
  const int rows[] = {1, 7, 13, 19};
  const int columns[] = {1, 12, 23, 34, 45, 56, 67};
  for (int i = 1; i <= 28; ++i) {
    // Card 16 has 15 / 7 = 2 and 15 % 7 = 1, so it belongs at row 13, column 12.
    const int row = rows[(i - 1) / 7], column = columns[(i - 1) % 7];
    // A fresh screen for each card, so the comparison holds that card alone and a neighbour drawn
    // over its cells shows.
    TitleGame alone;
    drawCardFace(alone.con, g.state.hand.table.player.cards[i], row, column,
                 alone.state.settings.marks);
    for (int r = row; r < row + 5; ++r)
      for (int c = column; c < column + 9; ++c)
        if (!inBand(r, c)) {
          EXPECT_EQ(g.cell(r, c), alone.cell(r, c))
              << "card " << i << " at (" << r << "," << c << ")";
        }
  }
  // No card carries the card cursor: top borders are grey.
  for (int c : columns) EXPECT_EQ(g.cell(1, c).fg, color::kLightGrey) << c;
  // The fourth row of cards covers rows 19 to 23, so row 24 stays free above the version line.
  EXPECT_EQ(g.row(24), std::string(80, ' '));
}

TEST(TitleScreen, TwoYellowBandsWithTheName) {
  TitleGame g;
  g.con.clearScreen();
  titleScreen(g.ctx, dealTitleCards(g.state));
  const std::string blanks(43, ' ');
  struct Band {
    int row;
    std::string text;
  };
  const Band bands[] = {{8, blanks},  {9, padded("     T  E  L  V  A").substr(0, 43)},
                        {10, blanks}, {14, blanks},
                        {15, blanks}, {16, blanks}};
  for (const Band& b : bands) {
    EXPECT_EQ(g.text(b.row, 17, 43), b.text) << "row " << b.row;
    // Blanks have colours too: this shows that the band was written over its full 43 columns,
    // which the text alone would not tell from cells left empty.
    for (int c = 17; c <= 59; ++c) {
      EXPECT_EQ(g.cell(b.row, c).fg, color::kYellow) << b.row << "," << c;
      EXPECT_EQ(g.cell(b.row, c).bg, color::kBlack) << b.row << "," << c;
    }
  }
  // Between the bands the cards show: bottom borders, a blank row, top borders.
  EXPECT_EQ(g.text(11, 23, 9), "+-------+");
  EXPECT_EQ(g.text(12, 17, 43), blanks);
  EXPECT_EQ(g.text(13, 23, 9), "+-------+");
}

TEST(TitleScreen, VersionInDarkGreyOnTheLastRow) {
  TitleGame g;
  g.con.clearScreen();
  titleScreen(g.ctx, dealTitleCards(g.state));
  EXPECT_EQ(g.row(25), padded("     Version 1.6"));
  // Five blanks put the V in column 6, and the 11 characters of the text end in column 16.
  for (int c = 6; c <= 16; ++c) {
    EXPECT_EQ(g.cell(25, c).fg, color::kDarkGrey) << c;
    EXPECT_EQ(g.cell(25, c).bg, color::kBlack) << c;
  }
  EXPECT_EQ(g.con.screen().foreground(), color::kDarkGrey);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
  EXPECT_EQ(g.con.screen().scrollCount(), 0);
}

struct TitlePause {
  int fastStart;
  std::string pause;
};

class TitleScreenPause : public ::testing::TestWithParam<TitlePause> {};

TEST_P(TitleScreenPause, ShownWholeForThePause) {
  TitleGame g;
  // Has to be set before titleScreen runs, since the length of the pause depends on it.
  g.state.settings.fastStart = static_cast<std::int16_t>(GetParam().fastStart);
  g.con.clearScreen();
  titleScreen(g.ctx, dealTitleCards(g.state));
  EXPECT_EQ(g.timeline(), std::vector<std::string>{GetParam().pause});
  // The frame logged with the pause equals the screen at the end, so the whole title was drawn
  // before the pause began and nothing was added after it.
  EXPECT_TRUE(g.logOf(LogEntry::Kind::Pause).at(0).frame == g.con.screen());
}

INSTANTIATE_TEST_SUITE_P(FastOrNot, TitleScreenPause,
                         ::testing::Values(TitlePause{0, "P5"}, TitlePause{-1, "P3"}));

TEST(TitleScreen, AKeyEndsThePause) {
  TitleGame g;
  // Scheduled before titleScreen is called, and earlier than the end of either pause. The clock
  // stopping at 0.5 shows the pause was cut short, and the readInput at the end shows the key was
  // left in the queue for whoever reads next.
  g.backend.pressAt(0.5, 'x');
  g.con.clearScreen();
  titleScreen(g.ctx, dealTitleCards(g.state));
  EXPECT_DOUBLE_EQ(g.backend.elapsed(), 0.5);
  EXPECT_EQ(g.con.readInput(), Input('x'));
}

// ---- help page ----

struct HelpRow {
  int row;
  std::string text;
};

const HelpRow kHelpPage[] = {
    {1, "The game in brief:  Play a card that matches the last card played in color or"},
    {2, "in value.  If you cannot play any card, you must draw one.  Some cards do"},
    {3, "special things.  The game ends when one player gets rid of all his cards."},
    {4, ""},
    {5, "Playing the game:  Your hand is at the top of the screen.  Play a card by"},
    {6, "moving the cursor to it and pressing {Enter}.  The cursor is a highlighted"},
    {7, "card border.  These are your options at the 'Your turn' prompt:"},
    {8, "     {4 arrow keys}  Move cursor from card to card"},
    {9, "         {Enter}     Play card at cursor"},
    {10, "          {End}      Draw a card or Pass"},
    {11, "           {S}       Toggle Sound mode (beep at prompts) on/off"},
    {12, "           {C}       Toggle Cheat mode on/Supercheat/off"},
    {13, "           {?}       Help (this screen)"},
    {14, "          {Esc}      Abandon game "},
    {15, ""},
    {16, "Some special rules for 'word' cards:  "},
    {17, "(S = Skip,  R = Reverse,  D2 = Draw Two,  W = Wild,  WD4 = Wild Draw Four.)"},
    {18, "   * After playing an S, R, D2, or WD4 you get to play again immediately."},
    {19, "   * When you play a D2 or WD4, your opponent must draw 2 or 4 cards."},
    {20, "   * You can play a W at any time.  You can play a WD4 only if you are holding"},
    {21, "       no cards the same color as the card in play."},
    {22, "   * After you play a W or WD4, you may choose any 'color' for it."},
    {23, ""},
    {24, "See TELVA.DOC for details.  For fast start enter TELVA F.  Press a key to play."},
    {25, ""},
};

// Cyan pieces: the headings and the closing request; the rest is light grey.
struct CyanSpan {
  int row, column, length;
};
// The heading spans take in the two blanks after the colon: row 16 has 36 characters and 2 blanks,
// 38 in all. The closing request has none, and its 20 characters run from column 60 to 79.
const CyanSpan kCyan[] = {{1, 1, 20}, {5, 1, 19}, {16, 1, 38}, {24, 60, 20}};

bool isCyan(int r, int c) {
  for (const CyanSpan& s : kCyan)
    if (r == s.row && c >= s.column && c < s.column + s.length) return true;
  return false;
}

TEST(HelpScreen, PageRowByRow) {
  TestGame g;
  // Fills the screen with junk, and the colours set after it differ from the page's own. Text the
  // page fails to clear, or a background it fails to set, then shows in the comparison.
  for (int r = 1; r <= 25; ++r) {
    g.con.setCursor(r, 1);
    g.con.putText(std::string(80, 'x'));
  }
  g.con.setColor(12, 5);
  // Queued beforehand because helpScreen does not return until it has read a key.
  g.backend.press('q');

  helpScreen(g.con, g.state.board.cells);

  for (const HelpRow& h : kHelpPage) {
    EXPECT_EQ(g.row(h.row), padded(h.text)) << "row " << h.row;
    for (int c = 1; c <= 80; ++c) {
      const Cell& cell = g.cell(h.row, c);
      EXPECT_EQ(cell.bg, color::kBlack) << h.row << "," << c;
      // Beyond the text only the background is checked, since the foreground of a blank cannot be
      // seen. Trailing blanks that belong to a row's text, as in rows 14 and 16, are still checked
      // for both.
      if (c <= static_cast<int>(h.text.size())) {
        EXPECT_EQ(cell.fg, isCyan(h.row, c) ? 3 : 7) << h.row << "," << c;
      }
    }
  }
  EXPECT_EQ(g.con.screen().scrollCount(), 0);
  EXPECT_EQ(g.con.screen().foreground(), color::kCyan);
  EXPECT_EQ(g.con.screen().background(), color::kBlack);
}

TEST(HelpScreen, StaysUntilOneKeyIsPressed) {
  TestGame g;
  g.backend.press('q');
  g.backend.press('r');
  helpScreen(g.con, g.state.board.cells);
  const auto reads = g.logOf(LogEntry::Kind::KeyRead);
  // An ASSERT, because the next line reads the first entry and must not run on an empty list.
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].key, Key('q'));
  EXPECT_EQ(g.backend.keysLeft(), 1u);
  // The page has reached the backend and not just the console's own copy, so it was visible while
  // the key was awaited.
  EXPECT_TRUE(g.backend.shown() == g.con.screen());
  EXPECT_TRUE(g.timeline().empty());
}

TEST(HelpScreen, WithoutAKeyItWaits) {
  TestGame g;
  // With no key queued the wait cannot be answered and ends in a RunStop. The page is on the
  // screen by then, so it is drawn before the key is asked for. The table counts from 0, so index
  // 23 is row 24.
  EXPECT_THROW(helpScreen(g.con, g.state.board.cells), RunStop);
  EXPECT_EQ(g.row(24), padded(kHelpPage[23].text));
}

}  // namespace
}  // namespace telva::testing
