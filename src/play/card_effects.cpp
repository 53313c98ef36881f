/*
 * Carries out a played card's effect on the message line and the table. applyCardEffect asks the
 * rules for the effect, has a colour named if the card calls for one, then deals out the penalty
 * cards, and hands back whether the mover goes again. Both sides share this path: the player picks
 * a colour by key or click, the computer through its strategy. The message line is shared by all
 * the steps, so each blanks it when done.
 */
#include "play/card_effects.hpp"

#include <array>
#include <cctype>
#include <string>

#include "cards/layout.hpp"
#include "rules/judge.hpp"
#include "rules/strategy.hpp"
#include "screen/board.hpp"
#include "screen/draw_card.hpp"
#include "screen/hand_layout.hpp"
#include "screen/prompt_line.hpp"

namespace telva {

namespace {

struct WildColour {
  Colour colour;
  int fg;
  const char* name;  // as written on the message line
};

// In the order of the Colour values, because wildColour uses the value as the index. Colour::Wild
// has no entry and must not be looked up.
constexpr std::array<WildColour, 4> kWildColours = {{
    {Colour::Blue, color::kLightBlue, "Blue"},
    {Colour::Green, color::kGreen, "Green"},
    {Colour::Red, color::kRed, "Red"},
    {Colour::Yellow, color::kYellow, "Yellow"},
}};

constexpr int kMessageBlanks = 50;
// Wide enough for the prompt and the name after it: the computer's choice starts in column 28, so
// "Yellow" ends in column 33.
constexpr int kClearBlanks = 65;
constexpr int kPlayerChoiceAt = 27;    // two columns after "What color?  ( B G R Y )"
constexpr int kComputerChoiceAt = 28;  // two columns after "Let's make this one . . . "

void write(Context& ctx, int fg, const std::string& text) {
  ctx.con.setColor(fg, color::kBlack);
  ctx.con.putText(text);
}

void blankMessageLine(Context& ctx, int blanks) {
  ctx.con.setCursor(kMessageRow, 1);
  ctx.con.putText(std::string(blanks, ' '));
}

const WildColour& wildColour(Colour c) {
  return kWildColours[static_cast<int>(c)];
}

// The colour's name at the text cursor and its label under the card in play.
void showChosenColour(Context& ctx, Colour c) {
  write(ctx, wildColour(c).fg, wildColour(c).name);
  showWildLabel(ctx, c);
}

// "What color?  ( B G R Y )": each letter in its colour, and a click on a letter names it.
constexpr PromptPiece kColourPrompt[] = {
    {"What color?  ( ", color::kYellow},
    {"B", color::kLightBlue, "B"},
    {" ", color::kLightBlue},
    {"G", color::kGreen, "G"},
    {" ", color::kGreen},
    {"R", color::kRed, "R"},
    {" ", color::kRed},
    {"Y", color::kYellow, "Y"},
    {" )", color::kYellow},
};

Colour playerColorChoice(Context& ctx) {
  Console& con = ctx.con;
  con.setCursor(kMessageRow, 1);
  writePieces(con, kColourPrompt);
  con.setColor(color::kLightGrey, color::kBlack);
  for (;;) {
    std::string k = con.waitKey();
    // A click off the letters or on another row becomes an empty string, which the length test
    // below throws out like any key of more than one character.
    if (const std::optional<Click> at = clickOf(k))
      k = at->row == kMessageRow ? colourClickAt(at->column).value_or("") : "";
    if (k.size() != 1) continue;
    // Either case will do: b and B both name blue. The cast keeps toupper within its allowed range
    // for characters above 127.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    for (Colour c : kSuits)
      if (letter == colourLetter(c)) return c;
  }
}

}  // namespace

// The 1 matches the column where playerColorChoice starts the prompt. The letters B, G, R and Y
// then stand in columns 16, 18, 20 and 22, so a click on column 18 gives "G".
std::optional<std::string> colourClickAt(int column) {
  return pieceKeyAt(kColourPrompt, 1, column);
}

namespace {

void chooseWildColour(Context& ctx, Side side) {
  Console& con = ctx.con;
  Colour colour = Colour::Red;
  if (side == Side::Player) {
    colour = playerColorChoice(ctx);
    con.setCursor(kMessageRow, kPlayerChoiceAt);
  } else {
    con.setCursor(kMessageRow, 1);
    write(ctx, color::kLightCyan, "Let's make this one . . . ");
    // The strategy sees the table from the computer's side, and before namedColour is changed
    // below.
    colour = ctx.computer.chooseColour(TableView(ctx.state.table, Side::Computer));
    con.waitSeconds(1.5);
    con.setCursor(kMessageRow, kComputerChoiceAt);
  }
  showChosenColour(ctx, colour);
  ctx.state.table.namedColour = colour;
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(1.0);
  blankMessageLine(ctx, kClearBlanks);
}

// The drawer takes n cards, each announced before it is drawn.
void penaltyCards(Context& ctx, Side drawer, int n) {
  Console& con = ctx.con;
  const bool computerDraws = drawer == Side::Computer;
  // Any n other than 2 gets the wording for four, so new penalty sizes need their own text.
  const std::string message = computerDraws ? (n == 2 ? "Computer must draw two cards.        "
                                                      : "Computer must draw four cards.        ")
                                            : (n == 2 ? "You must draw two cards.          "
                                                      : "You must draw four cards.         ");
  // Announce, wait, blank, draw, redraw, once per card: a penalty of two shows its message twice,
  // and the cards appear one at a time.
  for (int i = 0; i < n; ++i) {
    con.setCursor(kMessageRow, 1);
    write(ctx, computerDraws ? color::kLightCyan : color::kYellow, message);
    con.pauseSeconds(1);
    blankMessageLine(ctx, kMessageBlanks);
    drawCard(ctx, drawer);
    if (computerDraws) {
      drawPlayArea(ctx);
    } else {
      layOutHand(ctx);
    }
  }
}

}  // namespace

bool applyCardEffect(Context& ctx, Side mover) {
  Console& con = ctx.con;
  const Effect effect = effectOf(ctx.state.table.cardInPlay, mover);
  // The colour comes first, so it is already set on the table when the penalty cards are drawn.
  if (effect.nameColour) chooseWildColour(ctx, mover);
  if (effect.draws > 0) {
    penaltyCards(ctx, effect.drawer, effect.draws);
    con.pauseSeconds(1);
  }
  // Needed only when both steps ran; a card with just one of them has had its message blanked by
  // that step.
  if (effect.nameColour && effect.draws > 0) {
    con.setColor(color::kLightGrey, color::kBlack);
    blankMessageLine(ctx, kClearBlanks);
  }
  return effect.moveAgain;
}

}  // namespace telva
