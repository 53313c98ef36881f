#pragma once
// The player's hand on the screen: seven cards to a row, and where each slot's card lies.

#include <optional>

#include "console/console.hpp"
#include "rules/hand.hpp"
#include "screen/board_drawn.hpp"

namespace telva {

// Top-left corner of the card in `slot` (1..28) of the hand's grid.
int slotRow(const HandView& view, int slot);
int slotColumn(const HandView& view, int slot);
// The slot of the hand's first `count` cards whose face covers the cell, if any.
std::optional<int> slotAt(const HandView& view, int count, int row, int column);

// A card of the hand drawn with its top-left corner at (row, column), with its colour's letter
// when `marks` is on; at the hand's origin it carries the card cursor. The text cursor ends there.
void drawHandCard(Console& con, BoardDrawn& drawn, CardCode code, int row, int column, bool marks);
// Draws slots 1..count of the cards seven to a row, the first at column 1 of `row`, with their
// colours' letters when `marks` is on, and records where they went; the text cursor ends on the
// last card. A layout from the hand's origin puts the card cursor on its first card.
void layOutCards(Console& con, BoardDrawn& drawn, const HandCards& cards, int row, bool marks);
// The player's hand from its origin.
void layOutHand(Console& con, BoardDrawn& drawn, const HandCards& hand, bool marks);

}  // namespace telva
