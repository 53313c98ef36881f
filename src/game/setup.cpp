#include "game/setup.hpp"

#include "cards/deck.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"

namespace telva {

void setUpGame(Context& ctx) {
  GameState& s = ctx.state;
  buildDeck(s.deck);
  shuffleDeck(ctx, s.deck, kDeckSize);
  dealHands(ctx, s.playerHand, s.computerHand);
  s.nextDeckIndex = 16;
  s.cheatMode = kCheatOff;
  s.soundMode = kFalse;
  s.playerHasDrawn = kFalse;
  s.playAgain = kFalse;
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
