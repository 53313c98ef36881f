#pragma once
// The board's whole room: the console, what the board has drawn where, and the settings it draws
// with, for the drawings that use all three (the whole board, the title, the presenter and the
// player at the keys). Smaller drawings take the parts they use. The cards drawn are passed as a
// view of the table: the board draws what it is given.

#include "console/console.hpp"
#include "rules/player.hpp"
#include "screen/board_drawn.hpp"
#include "screen/settings.hpp"

namespace telva {

struct Context {
  Console& con;
  BoardDrawn& drawn;
  const Settings& settings;
};

}  // namespace telva
