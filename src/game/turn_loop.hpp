#pragma once
// A game on the grid: the hand played through the rules' hand loop by the player at the keyboard
// and the computer, shown by the grid presenter, then scored, and the question whether to play
// again.

#include <functional>

#include "game/state.hpp"
#include "rules/classic.hpp"
#include "rules/hand_loop.hpp"
#include "screen/context.hpp"

namespace telva {

enum class GameEnd { PlayAgain, Leave };

// Plays the dealt hand against `computer` and asks "Play again?": Leave for Esc at the turn
// prompt or a no. `scored` is called once the hand is scored, before the question.
GameEnd playGame(GameState& state, Console& con, Player& computer = classicComputer(),
                 const std::function<void()>& scored = {});

// The hand on from where it stands with the player at the keyboard and the computer, shown on the
// grid, for at most `moves` moves begun (one under way goes on to its end in any case).
HandResult playOn(GameState& state, Console& con, Player& computer, int moves);

}  // namespace telva
