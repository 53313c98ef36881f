/*
 * Draws the title over a spread of cards and the help page over a cleared screen, and gives the
 * help as plain sentences too. One table, kHelpPage, feeds both the drawn page and the paragraphs,
 * so a change of wording there reaches the screen, the speech and part of the rules text. Empty
 * pieces in the table separate the paragraphs, and their order matters to rulesParagraphs.
 */
#include "screen/title_help.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "rules/deck.hpp"
#include "screen/hand_layout.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

constexpr int kBandColumn = 17;
constexpr int kBandWidth = 43;
constexpr int kUpperBandRow = 8;
constexpr int kTitleRow = 9;
constexpr int kLowerBandRow = 14;
constexpr int kBandRows = 3;
constexpr std::string_view kTitleName = "     T  E  L  V  A";
constexpr int kVersionRow = 25;
constexpr int kVersionColumn = 6;
constexpr std::string_view kVersionText = "Version 1.6";

// The text is padded with blanks to 43 cells, or cut there, so a row wipes whatever cards lie
// under columns 17 to 59. An empty text gives a plain band.
void putBandRow(Console& con, int row, std::string_view text) {
  con.setCursor(row, kBandColumn);
  std::string line(text);
  line.resize(kBandWidth, ' ');
  con.putText(line);
}

// The help page in writing order. A piece without a line end is followed directly by the next;
// the console's wrap rule moves a piece that does not fit to the next row.
struct HelpPiece {
  int fg;
  std::string_view text;
  bool lineEnd;
};
constexpr int kHeading = color::kCyan;
constexpr int kBody = color::kLightGrey;
constexpr HelpPiece kHelpPage[] = {
    {kHeading, "The game in brief:  ", false},
    {kBody, "Play a card that matches the last card played in color or", false},
    {kBody, "in value.  If you cannot play any card, you must draw one.  Some cards do", false},
    {kBody, "special things.  The game ends when one player gets rid of all his cards.", true},
    {kBody, "", true},
    {kHeading, "Playing the game:  ", false},
    {kBody, "Your hand is at the top of the screen.  Play a card by", false},
    {kBody, "moving the cursor to it and pressing {Enter}.  The cursor is a highlighted", true},
    {kBody, "card border.  These are your options at the 'Your turn' prompt:", true},
    {kBody, "     {4 arrow keys}  Move cursor from card to card", true},
    {kBody, "         {Enter}     Play card at cursor", true},
    {kBody, "          {End}      Draw a card or Pass", true},
    {kBody, "           {S}       Toggle Sound mode (beep at prompts) on/off", true},
    {kBody, "           {C}       Toggle Cheat mode on/Supercheat/off", true},
    {kBody, "           {?}       Help (this screen)", true},
    {kBody, "          {Esc}      Abandon game ", true},
    {kBody, "", true},
    {kHeading, "Some special rules for 'word' cards:  ", true},
    {kBody, "(S = Skip,  R = Reverse,  D2 = Draw Two,  W = Wild,  WD4 = Wild Draw Four.)", true},
    {kBody, "   * After playing an S, R, D2, or WD4 you get to play again immediately.", true},
    {kBody, "   * When you play a D2 or WD4, your opponent must draw 2 or 4 cards.", true},
    {kBody, "   * You can play a W at any time.  You can play a WD4 only if you are holding",
     false},
    {kBody, "       no cards the same color as the card in play.", true},
    {kBody, "   * After you play a W or WD4, you may choose any 'color' for it.", true},
    {kBody, "", true},
    {kBody, "See TELVA.DOC for details.  For fast start enter TELVA F.  ", false},
    {kHeading, "Press a key to play.", false},
};

}  // namespace

// The cards go down first, since the bands are written over them. From row 1, 28 cards make four
// rows at 1, 7, 13 and 19 and end on row 23, which leaves row 25 free for the version.
void titleScreen(Context& ctx, const HandCards& shown) {
  Console& con = ctx.con;
  layOutCards(con, ctx.drawn, shown, 1, ctx.settings.marks);

  con.setColor(color::kYellow, color::kBlack);
  putBandRow(con, kUpperBandRow, "");
  putBandRow(con, kTitleRow, kTitleName);
  putBandRow(con, kUpperBandRow + 2, "");
  con.setColor(color::kYellow, color::kBlack);
  for (int i = 0; i < kBandRows; ++i) putBandRow(con, kLowerBandRow + i, "");

  con.setColor(color::kDarkGrey, color::kBlack);
  con.setCursor(kVersionRow, kVersionColumn);
  con.putText(kVersionText);
  // TELVA_VERSION must be a string literal, as it is joined to its neighbours at compile time. The
  // drawn version is a separate fixed text.
  con.say("TELVA, version " TELVA_VERSION ".");
  con.pauseSeconds(ctx.settings.fastStart ? kFastTitleSeconds : kTitleSeconds);
}

namespace {

// The help page read out a paragraph at a time.
void sayHelpPage(Console& con) {
  // Without speech the paragraphs are not even built.
  if (!con.speaks()) return;
  for (const std::string& paragraph : helpParagraphs()) con.say(paragraph);
}

}  // namespace

std::vector<std::string> helpParagraphs() {
  std::vector<std::string> paragraphs;
  std::string paragraph;
  // Trims the closing blanks, drops a paragraph with nothing left, and empties the buffer for the
  // next one.
  auto endParagraph = [&] {
    while (!paragraph.empty() && paragraph.back() == ' ') paragraph.pop_back();
    if (!paragraph.empty()) paragraphs.push_back(paragraph);
    paragraph.clear();
  };
  for (const HelpPiece& piece : kHelpPage) {
    // The skip also guards the call of front() below, which needs at least one character.
    if (piece.text.empty()) {
      endParagraph();
      continue;
    }
    // Where one piece runs on into the next the screen breaks the row between them: a blank here.
    if (!paragraph.empty() && paragraph.back() != ' ' && piece.text.front() != ' ')
      paragraph += ' ';
    for (const char c : piece.text) {
      if (c == '{' || c == '}') continue;
      // Runs of blanks that align the page shrink to one: "     {4 arrow keys}  Move cursor" is
      // read as "4 arrow keys Move cursor".
      if (c == ' ' && (paragraph.empty() || paragraph.back() == ' ')) continue;
      paragraph += c;
    }
    // A line end counts as a blank, or "highlighted" and "card border" on the next row would run
    // together.
    if (piece.lineEnd && !paragraph.empty() && paragraph.back() != ' ') paragraph += ' ';
  }
  // The table ends without an empty piece, so the last paragraph is stored here.
  endParagraph();
  return paragraphs;
}

std::vector<std::string> rulesParagraphs() {
  // The game in brief as the game plays it (the page keeps its words: you may draw at any time),
  // and the page's third paragraph; the second and the last are about the keys.
  const std::vector<std::string> all = helpParagraphs();
  // Index 2 is the word-card paragraph, counted by the empty pieces of kHelpPage; a paragraph
  // added before it shifts the index, and at() throws if there are too few.
  return {
      "The game in brief: Play a card that matches the last card played in color or in value, "
      "or draw a card: you may draw at any time, even with a card that matches, and after "
      "the draw play a card that matches or pass. Some cards do special things. The game "
      "ends when one player gets rid of all his cards.",
      all.at(2)};
}

// Nothing here brings the board back, so the caller has to redraw it afterwards.
void helpScreen(Console& con, CardCells& cells) {
  con.setColor(color::kLightGrey, color::kBlack);
  con.clearScreen();
  // The record of drawn cards goes with the screen; otherwise it would still name cards that are
  // no longer visible.
  cells.clear();
  for (const HelpPiece& piece : kHelpPage) {
    con.setColor(piece.fg, color::kBlack);
    if (piece.lineEnd) {
      con.putLine(piece.text);
    } else {
      con.putText(piece.text);
    }
  }
  // Spoken only after the whole page is drawn, and before the wait.
  sayHelpPage(con);
  con.waitInput();
}

}  // namespace telva
