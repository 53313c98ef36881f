#pragma once
// The card cursor over the player's hand: a white frame on the card it is on. The hand's view
// records which card carries it, so it can be taken off again without looking at the screen.

#include <string>

#include "console/console.hpp"
#include "rules/hand.hpp"
#include "screen/board_drawn.hpp"

namespace telva {

// Moves the card cursor one step for an arrow key: the frame of the card it leaves grey again,
// the new one white.
void drawCursor(Console& con, BoardDrawn& drawn, const HandCards& hand, Key arrowKey);
// Moves the card cursor to the card in `slot` (1..count) of the hand, drawing it as the arrow
// keys do: the frame of the card it leaves grey again, the new one white.
void drawCursorTo(Console& con, BoardDrawn& drawn, const HandCards& hand, int slot);
// The card cursor back on the first card and the text cursor at the hand's origin; the frames are
// left as they are.
void toFirstCard(Console& con, HandView& view);
// At the start of a turn the cursor goes back to the first card. After a pass nothing lays the
// hand out again, so the highlight may still stand where the player left it: it is taken off
// there first, on every frame cell that still shows that card (the computer's move may have
// drawn over cards of the last rows since).
void highlightFirstCard(Console& con, BoardDrawn& drawn, const HandCards& hand);

}  // namespace telva
