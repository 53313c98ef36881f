#pragma once
// What the page is sent at each present: only the cells that changed since the last one, each
// with its PC code, the Unicode character that shows it and its colours.

#include <cstdint>
#include <vector>

#include "console/screen.hpp"

namespace telva::web {

struct CellChange {
  std::uint16_t index = 0;  // (row - 1) * 80 + (column - 1)
  std::uint8_t pc = ' ';
  char32_t glyph = U' ';
  std::uint8_t fg = 7;  // 0-31, 16-31 blinking
  std::uint8_t bg = 0;
  bool operator==(const CellChange&) const = default;
};

// The cells of `now` that differ from `before`; every cell when `all` is set (the first frame).
std::vector<CellChange> changedCells(const Screen& before, const Screen& now, bool all);

}  // namespace telva::web
