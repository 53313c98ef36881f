/*
 * Wraps a draw from the deck with the notice that a new deck comes in. The renewal test runs
 * before the draw itself, so the notice has been shown and wiped again by the time drawFromDeck is
 * called.
 */
#include "screen/draw_card.hpp"

#include <string>

#include "cards/deck.hpp"
#include "cards/layout.hpp"
#include "screen/board.hpp"

namespace telva {

namespace {

constexpr int kRenewalToneHz = 220;
constexpr double kRenewalSeconds = 2.0;
constexpr int kHeaderBlanks = 65;
const std::string kRenewalText = "Bringing in a new deck . . . .";

void showNewDeck(Context& ctx) {
  Console& con = ctx.con;
  con.tone(kRenewalToneHz, 1);  // sounds even with the prompt beeps off
  con.setColor(color::kLightMagenta, color::kBlack);
  con.setCursor(kHeaderRow, 1);
  con.putText(std::string(kHeaderBlanks, ' '));
  con.setCursor(kHeaderRow, 1);
  con.putText(kRenewalText);
  con.waitSeconds(kRenewalSeconds);
  con.setCursor(kHeaderRow, 1);
  con.putText(std::string(kHeaderBlanks, ' '));
  drawHeader(ctx);
}

}  // namespace

bool drawCard(Context& ctx, Side side) {
  if (drawRenewsDeck(ctx.state.table, side)) {
    // The notice and the header move the text cursor, so its position is saved here and put back
    // before the draw.
    const int row = ctx.con.cursorRow();
    const int column = ctx.con.cursorColumn();
    showNewDeck(ctx);
    ctx.con.restoreCursor(row, column);
  }
  return drawFromDeck(ctx, side);
}

}  // namespace telva
