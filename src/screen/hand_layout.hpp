#pragma once
// The player's hand on the screen: seven cards to a row, and where each slot's card lies.

#include <optional>

#include "screen/context.hpp"

namespace telva {

// Top-left corner of the card in `slot` (1..28) of the hand's grid.
int slotRow(const HandView& view, int slot);
int slotColumn(const HandView& view, int slot);
// The slot of the hand's first `count` cards whose face covers the cell, if any.
std::optional<int> slotAt(const HandView& view, int count, int row, int column);

// Draws slots 1..count of the cards seven to a row, the first at column 1 of `row`; the text
// cursor ends on the last card. A layout from the hand's origin puts the card cursor on its first
// card (drawCardFace does).
void layOutCards(Context& ctx, const HandCards& cards, int row);
// The player's hand from its origin.
void layOutHand(Context& ctx, const HandCards& hand);

}  // namespace telva
