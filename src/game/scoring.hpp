#pragma once

#include <optional>
#include <string>

#include "game/state.hpp"
#include "screen/context.hpp"

namespace telva {

// Names the winner, scores the hand, shows the totals and asks "Play again?".
void endOfHand(Context& ctx, Tally& tally);

// The answer a click on the question's row gives: "y" on its Y, "n" on its n, else none.
std::optional<Key> playAgainClickAt(int column);

}  // namespace telva
