#pragma once

#include <optional>
#include <string>

#include "game/state.hpp"
#include "screen/context.hpp"
#include "text/narration.hpp"

namespace telva {

// A hand just added to the tally, with the run's totals, as the sentences tell it.
GameResult gameResult(const Tally& tally, const HandScore& score);

// Names the winner, scores the hand, shows the totals and asks "Play again?".
void endOfHand(GameState& state, Console& con);

// The answer a click on the question's row gives: "y" on its Y, "n" on its n, else none.
std::optional<Key> playAgainClickAt(int column);

}  // namespace telva
