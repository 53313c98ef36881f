#pragma once
// The keys S and C at the turn prompt: the prompt beeps and the cheat display, each confirmed on
// the computer's line for a second.

#include "screen/context.hpp"

namespace telva {

void toggleSound(Context& ctx, Settings& settings, const TableView& table);
// Off, then each card's colour, then colour and value, then off again.
void toggleCheat(Context& ctx, Settings& settings, const TableView& table);

}  // namespace telva
