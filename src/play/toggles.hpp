#pragma once
// The keys S and C at the turn prompt: the prompt beeps and the cheat display, each confirmed on
// the computer's line for a second.

#include "console/console.hpp"
#include "rules/player.hpp"
#include "screen/board_drawn.hpp"
#include "screen/settings.hpp"

namespace telva {

// Each draws the computer's line again after its confirmation, over `cells`.
void toggleSound(Console& con, CardCells& cells, Settings& settings, const TableView& table);
// Off, then each card's colour, then colour and value, then off again.
void toggleCheat(Console& con, CardCells& cells, Settings& settings, const TableView& table);

}  // namespace telva
