/*
 * Picks the row a short window gives up, builds the shortened screen, and maps window cells back
 * to full-screen ones; the last two must be given the same hidden row, or clicks land a row off.
 */
#include "terminal/term_fit.hpp"

namespace telva::term {

namespace {

constexpr int kFirstChoice = 2;

}  // namespace

bool rowIsBlank(const Screen& screen, int row) {
  for (int c = 1; c <= kScreenColumns; ++c) {
    const Cell& cell = screen.at(row, c);
    // Code 0 and 255 show as blanks on the PC too.
    const bool blankGlyph = cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
    // The foreground is ignored because a blank glyph shows none of it.
    if (!blankGlyph || cell.bg % 8 != 0) return false;
  }
  return true;
}

int rowToHide(const Screen& screen, int hiddenNow) {
  // Tested before row 2, so a hidden row 25 stays hidden even once row 2 turns blank again.
  if (hiddenNow != 0 && rowIsBlank(screen, hiddenNow)) return hiddenNow;
  if (rowIsBlank(screen, kFirstChoice)) return kFirstChoice;
  for (int r = kScreenRows; r >= 1; --r)
    if (rowIsBlank(screen, r)) return r;
  return kFirstChoice;
}

std::optional<Click> screenCellAt(int windowRows, int hidden, Click windowCell) {
  const int rows = windowRows < kScreenRows ? kFitRows : kScreenRows;
  if (windowCell.row < 1 || windowCell.row > rows || windowCell.column < 1 ||
      windowCell.column > kScreenColumns)
    return std::nullopt;
  if (rows == kScreenRows) return windowCell;
  // As withoutRow shows it: the rows from the hidden one on stand one higher.
  return Click{windowCell.row < hidden ? windowCell.row : windowCell.row + 1, windowCell.column};
}

Screen withoutRow(const Screen& screen, int hidden) {
  Screen fitted;
  for (int r = 1; r <= kFitRows; ++r) {
    // With row 2 hidden, window rows 1, 2 and 24 come from rows 1, 3 and 25.
    const int from = r < hidden ? r : r + 1;
    for (int c = 1; c <= kScreenColumns; ++c) fitted.setCell(r, c, screen.at(from, c));
  }
  return fitted;
}

}  // namespace telva::term
