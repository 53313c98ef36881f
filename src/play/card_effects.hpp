#pragma once

#include <string>

#include "game/context.hpp"

namespace telva {

// Carries out the effect of cardInPlay for the side named by playersTurn.
void applyCardEffect(Context& ctx);
// The colour the computer names for its wild card: "B", "G", "R" or "Y".
std::string computerColorChoice(GameState& state);

}  // namespace telva
