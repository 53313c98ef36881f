#include "game/setup.hpp"

#include "cards/deck.hpp"
#include "cards/layout.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"

namespace telva {

void setUpGame(Context& ctx) {
  GameState& s = ctx.state;
  // The colour named last game stays named, as it always has: no card follows it until a wild
  // card is played and names another.
  Table dealt = s.hand.table;
  buildDeck(dealt.deck);
  shuffleDeck(ctx, dealt.deck, kDeckSize);
  startHand(dealt);
  s.hand = HandState(dealt, Side::Player);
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
