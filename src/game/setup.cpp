#include "game/setup.hpp"

#include "cards/deck.hpp"
#include "cards/layout.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"

namespace telva {

void setUpGame(Context& ctx) {
  GameState& s = ctx.state;
  buildDeck(s.table.deck);
  shuffleDeck(ctx, s.table.deck, kDeckSize);
  startHand(s.table);
  s.settings.cheat = Cheat::Off;
  s.settings.sound = false;
  s.tally.gameNumber += 1;
  s.view.topRow = kHandTopRow;
  s.view.leftColumn = kHandLeftColumn;
  redrawBoard(ctx);
  if (!s.settings.fastStart) {
    showKeyLegend(ctx);
    drawPlayArea(ctx);
  }
}

}  // namespace telva
