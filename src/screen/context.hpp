#pragma once
// What every procedure that draws the board works on: the board's state and the console. Passed
// explicitly, so each test starts from a fresh game.

#include "console/console.hpp"
#include "screen/board_state.hpp"

namespace telva {

struct Context {
  BoardState& state;
  Console& con;
};

}  // namespace telva
