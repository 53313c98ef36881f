#pragma once
// One card drawn: its frame, ground and face, and its background colour.

#include <string>

#include "screen/context.hpp"

namespace telva {

// Draws the card with its top-left corner at (row, column); leaves the text cursor there, 7 on 0.
// At the hand's origin the card carries the card cursor.
void drawCardFace(Context& ctx, CardCode code, int row, int column);
// The frame of a card alone, in the current colour, with its top-left corner at (row, column);
// the interior is left as it is and the text cursor ends at the corner.
void drawCardFrame(Console& con, int row, int column);
// Background colour of a card (0 for an empty slot).
int cardBackground(CardCode code);

}  // namespace telva
