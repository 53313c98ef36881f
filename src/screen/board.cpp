#include "screen/board.hpp"

namespace telva {
// Placeholder until the screen subsystem lands.
void drawHeader(Context&) {}
void drawPlayArea(Context&) {}
void redrawBoard(Context&) {}
void refreshPlayArea(Context&) {}
void showKeyLegend(Context&) {}
void showWildLabel(Context&, const std::string&) {}
}  // namespace telva
