#include "screen/card_face.hpp"

namespace telva {
// Placeholder until the screen subsystem lands.
void drawCardFace(Context&, CardCode) {}
void drawCursor(Context&, const std::string&) {}
int cardBackground(CardCode) { return 0; }
}  // namespace telva
