#pragma once
// The board: header, hand, card in play, the computer's line and the key legend.

#include "screen/context.hpp"

namespace telva {

void drawHeader(Context& ctx);
void drawPlayArea(Context& ctx);
void redrawBoard(Context& ctx);
void refreshPlayArea(Context& ctx);
// Longer in the run's first game, when the player is new to the keys (the text game's legend
// stands as long).
inline constexpr double kFirstLegendSeconds = 5;
inline constexpr double kLaterLegendSeconds = 1;
void showKeyLegend(Context& ctx, bool firstGame);
// The label of a named colour on row 24.
void showWildLabel(Context& ctx, Colour colour);

}  // namespace telva
