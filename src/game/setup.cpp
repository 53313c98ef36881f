#include "game/setup.hpp"

#include "cards/deck.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"

namespace telva {

void setUpGame(Context& ctx) {
  GameState& s = ctx.state;
  buildDeck(s.table.deck);
  shuffleDeck(ctx, s.table.deck, kDeckSize);
  startHand(s.table);
  s.cheatMode = kCheatOff;
  s.soundMode = kFalse;
  s.gameNumber += 1;
  s.handTopRow = kHandTopRow;
  s.handLeftColumn = kHandLeftColumn;
  s.handRightColumn = kHandRightColumn;
  redrawBoard(ctx);
  if (s.fastStart != kTrue) {
    showKeyLegend(ctx);
    drawPlayArea(ctx);
  }
}

}  // namespace telva
