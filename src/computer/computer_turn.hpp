#pragma once

#include <optional>

#include "cards/context.hpp"

namespace telva {

// The computer's move as it is shown: the slot of its hand it plays (chosen at once, or drawn
// and found to fit), or none when it drew and passes. The card stays in the hand.
std::optional<int> computerTurn(Context& ctx);

}  // namespace telva
