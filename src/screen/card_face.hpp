#pragma once
// One card drawn at the text cursor, and the card cursor moved over the player's hand.

#include <string>

#include "game/context.hpp"

namespace telva {

// Draws the card with its top-left corner at the text cursor; leaves the cursor there, 7 on 0.
void drawCardFace(Context& ctx, CardCode code);
// Moves the card cursor one step for an arrow key string (NUL and scan code 72, 75, 77 or 80).
void drawCursor(Context& ctx, const std::string& arrowKey);
// Moves the card cursor to the card in `slot` (1..count) of the hand, drawing it as the arrow
// keys do: the frame of the card it leaves grey again, the new one white.
void drawCursorTo(Context& ctx, int slot);
// The frame of a card alone, in the current colour, with its top-left corner at (row, column);
// the interior is left as it is and the text cursor ends at the corner.
void drawCardFrame(Console& con, int row, int column);
// Background colour of a card (0 for an empty slot).
int cardBackground(CardCode code);

}  // namespace telva
