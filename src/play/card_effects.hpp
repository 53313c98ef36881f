#pragma once

#include "game/context.hpp"

namespace telva {

// Carries out what the card in play does now that `mover` has played it: the colour named for a
// wild card, the opponent's penalty cards. True when the mover moves again.
bool applyCardEffect(Context& ctx, Side mover);

}  // namespace telva
