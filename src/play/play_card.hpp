#pragma once

#include "game/context.hpp"

namespace telva {

// Judges the card in `slot` of playerHand against the card in play; sets playRefused (-1 refused)
// and shows the refusal.
void playSelectedCard(Context& ctx, int slot);

}  // namespace telva
