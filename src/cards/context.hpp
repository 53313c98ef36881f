#pragma once
// What every procedure that shows the game works on: the state, the console, and the player the
// computer plays as. Passed explicitly, so each test starts from a fresh game.

#include "cards/state.hpp"
#include "console/console.hpp"
#include "rules/classic.hpp"

namespace telva {

struct Context {
  GameState& state;
  Console& con;
  // How the computer chooses its actions; the classic order unless the run asks.
  Player& computer = classicComputer();
};

}  // namespace telva
