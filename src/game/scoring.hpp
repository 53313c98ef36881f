#pragma once

#include <optional>
#include <string>

#include "console/console.hpp"
#include "game/state.hpp"
#include "text/narration.hpp"

namespace telva {

// A hand just added to the tally, with the run's totals, as the sentences tell it.
GameResult gameResult(const Tally& tally, const HandResult& hand);

// Names the winner with the hand's score, shows the totals (the hand already in them) and asks
// "Play again?".
void endOfHand(GameState& state, Console& con, const HandResult& hand);

// The answer a click on the question's row gives: "y" on its Y, "n" on its n, else none.
std::optional<Key> playAgainClickAt(int column);

}  // namespace telva
