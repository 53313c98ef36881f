/*
 * Takes the card under the cursor from judgement to its effect. playSelectedCard judges and
 * reports but leaves the table as it is; playAcceptedCard changes the table without judging again,
 * so its caller must already hold an Accepted verdict for that same card.
 */
#include "play/play_card.hpp"

#include <string>

#include "cards/layout.hpp"
#include "play/card_effects.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"

namespace telva {

namespace {

// Must cover the longest refusal, the wrong-card text of 44 characters; a longer message needs a
// larger count.
constexpr int kRefusalBlanks = 50;
constexpr double kRefusalSeconds = 2.5;

std::string colourWord(Colour c) {
  switch (c) {
    case Colour::Blue:
      return "blue ";
    case Colour::Green:
      return "green ";
    case Colour::Red:
      return "red ";
    case Colour::Yellow:
      return "yellow ";
    case Colour::Wild:
      break;
  }
  return {};
}

void refuse(Context& ctx, const std::string& message) {
  Console& con = ctx.con;
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  con.tone(440, 1);
  con.setColor(color::kYellow, color::kBlack);
  con.setCursor(kRefusalRow, 1);
  con.putText(message);
  con.waitSeconds(kRefusalSeconds);
  con.setCursor(kRefusalRow, 1);
  con.putText(std::string(kRefusalBlanks, ' '));
  con.restoreCursor(row, column);
}

}  // namespace

Verdict playSelectedCard(Context& ctx, int slot) {
  const Table& t = ctx.state.table;
  const Verdict verdict = judge(t, Side::Player, slot);
  if (verdict == Verdict::MustPlayColour) {
    // With no current colour the word is empty, and the message still reads "You must play your
    // cards first."
    refuse(ctx, "You must play your " + colourWord(currentColour(t).value_or(Colour::Wild)) +
                    "cards first.");
  } else if (verdict == Verdict::WrongCard) {
    refuse(ctx, "Can't play that card:  Wrong color or value.");
  }
  return verdict;
}

void restoreWildLabel(Context& ctx) {
  const Table& t = ctx.state.table;
  if (isWildCode(t.cardInPlay) && t.namedColour) showWildLabel(ctx, *t.namedColour);
}

void showRefusedBoard(Context& ctx) {
  redrawBoard(ctx);
  restoreWildLabel(ctx);
}

bool playAcceptedCard(Context& ctx) {
  Table& t = ctx.state.table;
  playFromHand(t, Side::Player, ctx.state.view.cursor);
  // Cleared before the effect runs, so a card that grants another move also grants a new draw.
  t.drawn = TurnDraw::None;
  redrawBoard(ctx);
  return applyCardEffect(ctx, Side::Player);
}

}  // namespace telva
