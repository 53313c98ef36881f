/*
 * Runs the computer's turn on the shared table: the strategy is asked for a card, and if it names
 * none, one is drawn, the play area is redrawn and it is asked once more. Only a second refusal
 * shows the pass message.
 */
#include "computer/computer_turn.hpp"

#include <string>

#include "cards/layout.hpp"
#include "rules/deck.hpp"
#include "rules/strategy.hpp"
#include "screen/board.hpp"
#include "screen/draw_card.hpp"

namespace telva {

namespace {

constexpr double kBeforeDraw = 0.75;
constexpr double kAfterDraw = 0.5;
constexpr double kAroundPass = 1.0;
const std::string kTurnText = "Computer's turn.";
const std::string kPassText = "Computer will have to pass . . . .";

void showPass(Console& con) {
  con.setCursor(kMessageRow, 1);
  con.setColor(color::kLightCyan, color::kBlack);
  con.waitSeconds(kAroundPass);
  // The trailing blanks wipe what a longer message left on the row.
  con.putText(kPassText + std::string(30, ' '));
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(kAroundPass);
}

}  // namespace

std::optional<int> computerTurn(Context& ctx) {
  Table& t = ctx.state.table;
  Console& con = ctx.con;
  Strategy& computer = ctx.computer;
  t.toMove = Side::Computer;
  t.drawn = TurnDraw::None;
  if (auto slot = computer.chooseCard(TableView(t, Side::Computer))) return slot;

  con.setColor(color::kLightCyan, color::kBlack);
  con.setCursor(kMessageRow, 1);
  con.putText(kTurnText + std::string(40, ' '));
  con.waitSeconds(kBeforeDraw);
  noteDraw(t, Side::Computer);
  // With a full hand no card is taken, but the strategy still gets its second choice.
  t.drawn = drawCard(ctx, Side::Computer) ? TurnDraw::Took : TurnDraw::HandFull;
  con.waitSeconds(kAfterDraw);
  con.setColor(color::kLightGrey, color::kBlack);
  drawPlayArea(ctx);

  const std::optional<int> slot = computer.chooseCard(TableView(t, Side::Computer));
  // Cleared only now, since the second choice views the table with the draw still marked.
  t.drawn = TurnDraw::None;
  if (!slot) showPass(con);
  return slot;
}

}  // namespace telva
