#pragma once
// A press of the left mouse button on a cell of the 25 x 80 screen; it reaches the game among the
// keys (console/input.hpp).

namespace telva {

struct Click {
  int row = 0;     // 1..25
  int column = 0;  // 1..80
  bool operator==(const Click&) const = default;
};

}  // namespace telva
