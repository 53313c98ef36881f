#pragma once
// What every procedure that draws the board works on: the console, what the board has drawn
// where, and the settings it draws with. The cards it draws are passed to each as a view of the
// table: the board draws what it is given.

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
