#pragma once
// What every procedure that shows the game works on: the board's state, the console, and the
// player the computer plays as. Passed explicitly, so each test starts from a fresh game.

#include "console/console.hpp"
#include "rules/classic.hpp"
#include "screen/board_state.hpp"

namespace telva {

struct Context {
  BoardState& state;
  Console& con;
  // How the computer chooses its actions; the classic order unless the run asks.
  Player& computer = classicComputer();
};

}  // namespace telva
