/*
 * Draws text into the grid at a cursor that wraps and scrolls. putText() fills one cell per
 * character and calls newLine() when a row is full; on the last row newLine() shifts the grid
 * through scrollUp() and keeps the cursor there.
 */
#include "console/screen.hpp"

namespace telva {

void Screen::clear() {
  for (auto& row : cells_) row.fill(Cell{' ', fg_, bg_});
  row_ = 1;
  column_ = 1;
}

void Screen::scrollUp() {
  for (int r = 0; r + 1 < kScreenRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kScreenRows - 1].fill(Cell{' ', fg_, bg_});
  ++scrolls_;
}

void Screen::newLine() {
  column_ = 1;
  if (row_ >= kScreenRows) {
    scrollUp();
    row_ = kScreenRows;
  } else {
    ++row_;
  }
}

void Screen::putText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  // With the cursor in column 78 three letters still fit, 77 + 3 = 80, but four move to the next
  // row.
  if (column_ != 1 && column_ - 1 + length > kScreenColumns) newLine();
  for (char c : text) {
    // The wrap waits for the next character, so filling column 80 of the last row does not scroll
    // by itself.
    if (column_ > kScreenColumns) newLine();
    cells_[row_ - 1][column_ - 1] = Cell{static_cast<std::uint8_t>(c), fg_, bg_};
    ++column_;
  }
}

void Screen::putLine(std::string_view text) {
  putText(text);
  newLine();
}

std::string Screen::rowText(int row) const {
  return textAt(row, 1, kScreenColumns);
}

std::string Screen::textAt(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= kScreenColumns; ++c)
    out.push_back(static_cast<char>(at(row, c).ch));
  return out;
}

}  // namespace telva
