#pragma once
// One card drawn: its frame, ground and face, and its background colour.

#include <string>

#include "console/console.hpp"
#include "rules/card.hpp"

namespace telva {

// Draws the card with its top-left corner at (row, column), with its colour's letter when `marks`
// is on; leaves the text cursor there, 7 on 0.
void drawCardFace(Console& con, CardCode code, int row, int column, bool marks);
// The frame of a card alone, in the current colour, with its top-left corner at (row, column);
// the interior is left as it is and the text cursor ends at the corner.
void drawCardFrame(Console& con, int row, int column);
// Background colour of a card (0 for an empty slot).
int cardBackground(CardCode code);

}  // namespace telva
