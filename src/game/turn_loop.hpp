#pragma once
// A game on the grid: the hand played through the rules' hand loop by the player at the keyboard
// and the computer, shown by the grid presenter, then scored, and the question whether to play
// again.

#include <functional>

#include "console/console.hpp"
#include "game/run_saving.hpp"
#include "game/state.hpp"
#include "rules/classic.hpp"
#include "rules/hand_loop.hpp"

namespace telva {

enum class GameEnd { PlayAgain, Leave };

// Told the hand's result as soon as it is in the tally, before the result is shown.
using Scored = std::function<void(const HandResult&)>;

// Plays the dealt hand against `computer`, scores it and asks "Play again?": Leave for Esc at
// the turn prompt or a no.
GameEnd playGame(GameState& state, Console& con, Player& computer = classicComputer(),
                 const Scored& scored = {}, const Keep& keep = {});
// A game taken up from a saved run at "Play again?": its result and the totals shown again, and
// the question asked.
GameEnd askAgainTakenUp(GameState& state, Console& con, const Keep& keep);

// The hand on from where it stands with the player at the keyboard and the computer, shown on the
// grid, for at most `moves` moves begun (one under way goes on to its end in any case).
HandResult playOn(GameState& state, Console& con, Player& computer, int moves,
                  const Keep& keep = {});

}  // namespace telva
