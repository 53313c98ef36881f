#pragma once
// What every game procedure works on: the shared state and the console. Passed explicitly, so each
// test starts from a fresh game.

#include "console/console.hpp"
#include "game/state.hpp"

namespace telva {

struct Context {
  GameState& state;
  Console& con;
};

}  // namespace telva
