#pragma once

#include <optional>
#include <string>

#include "cards/context.hpp"

namespace telva {

// The colour letter a click on column `column` of the colour prompt's row names; none off the
// letters.
std::optional<std::string> colourClickAt(int column);

// Carries out what the card in play does now that `mover` has played it: the colour named for a
// wild card, the opponent's penalty cards. True when the mover moves again.
bool applyCardEffect(Context& ctx, Side mover);

}  // namespace telva
