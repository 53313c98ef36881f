#include "game/setup.hpp"

#include <string>

#include "rules/deck.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"
#include "text/console_lines.hpp"

namespace telva {

void setUpGame(Context& ctx, Tally& tally) {
  BoardState& s = ctx.state;
  // The colour named last game stays named, as it always has: no card follows it until a wild
  // card is played and names another.
  Table dealt = s.hand.table;
  dealGame(dealt, s.random);
  s.hand = HandState(dealt, Side::Player);
  s.settings.cheat = Cheat::Off;
  s.settings.sound = false;
  tally.gameNumber += 1;
  Message game{"game", "Game " + std::to_string(tally.gameNumber) + "."};
  game.fields.number("number", tally.gameNumber);
  sayAndTell(ctx.con, game);
  s.view.topRow = kHandTopRow;
  s.view.leftColumn = kHandLeftColumn;
  redrawBoard(ctx);
  if (!s.settings.fastStart) {
    showKeyLegend(ctx, tally.gameNumber == 1);
    drawPlayArea(ctx);
  }
}

}  // namespace telva
