#pragma once
// A press of the left mouse button on a cell of the 25 x 80 screen, and a tap on a card shown
// outside the grid; both reach the game among the keys (console/input.hpp).

namespace telva {

struct Click {
  int row = 0;     // 1..25
  int column = 0;  // 1..80
  bool operator==(const Click&) const = default;
};

// A tap on a card of the player's hand where a layout other than the grid shows it (the page's
// phone layout): that card offered, as the cursor and Enter would offer it.
struct CardTap {
  int slot = 0;  // 1..28, as the game's messages number the hand
  bool operator==(const CardTap&) const = default;
};

}  // namespace telva
