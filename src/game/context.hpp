#pragma once
// What every game procedure works on: the shared state and the console. Passed explicitly, so each
// test starts from a fresh game.

#include "console/console.hpp"
#include "game/state.hpp"
#include "rules/classic.hpp"

namespace telva {

struct Context {
  GameState& state;
  Console& con;
  // How the computer chooses its cards and colours; the classic order unless the run asks.
  Strategy& computer = classicComputer();
};

}  // namespace telva
