#pragma once
// The board: header, hand, card in play, the computer's line and the key legend.

#include "cards/context.hpp"

namespace telva {

void drawHeader(Context& ctx);
void drawPlayArea(Context& ctx);
void redrawBoard(Context& ctx);
void refreshPlayArea(Context& ctx);
void showKeyLegend(Context& ctx);
// The label of a named colour on row 24.
void showWildLabel(Context& ctx, Colour colour);

}  // namespace telva
