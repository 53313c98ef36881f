// What the page is sent at a present: every cell the first time, then only the changed ones.

#include "web/page_cells.hpp"

#include <gtest/gtest.h>

#include "screen/layout.hpp"

namespace telva::web {
namespace {

TEST(PageCells, TheFirstFrameSendsEveryCellInOrder) {
  Screen screen;
  const std::vector<CellChange> all = changedCells(screen, screen, true);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kScreenRows * kScreenColumns));
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].index, i);
  EXPECT_EQ(all.back().glyph, U' ');
  EXPECT_TRUE(changedCells(screen, screen, false).empty());
}

TEST(PageCells, OnlyChangedCellsWithTheirGlyphsAndColours) {
  Screen before;
  Screen now = before;
  now.setCursor(1, 1);
  now.setColor(15, 1);
  now.putText("\xda");  // a box corner, code 218
  now.setCursor(25, 80);
  now.setColor(30, 4);  // yellow, blinking, on red
  now.putText("\xdb");  // the full block
  now.setCursor(12, 40);
  now.setColor(7, 0);
  now.putText(" ");  // the same as before: not sent
  const std::vector<CellChange> got = changedCells(before, now, false);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (CellChange{0, 218, U'\u250c', 15, 1}));
  EXPECT_EQ(got[1], (CellChange{24 * 80 + 79, 219, U'\u2588', 30, 4}));

  // A colour change alone is a change.
  Screen recoloured = now;
  recoloured.setCursor(1, 1);
  recoloured.setColor(7, 1);
  recoloured.putText("\xda");
  const std::vector<CellChange> colour = changedCells(now, recoloured, false);
  ASSERT_EQ(colour.size(), 1u);
  EXPECT_EQ(colour[0].fg, color::kLightGrey);
}

}  // namespace
}  // namespace telva::web
