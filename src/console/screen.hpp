#pragma once
// The in-memory text screen: 25 x 80 cells of PC character codes with colours, the text cursor and
// the line rules (wrap, line end, scrolling). Every console write lands here first; back ends only
// copy it to a terminal, so tests and the real game see the same picture.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace telva {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
// A cell's colours: 16 foregrounds and their 16 blinking forms, 8 backgrounds.
inline constexpr int kCellForegrounds = 32;
inline constexpr int kCellBackgrounds = 8;

struct Cell {
  std::uint8_t ch = ' ';  // PC character code (code page 437)
  std::uint8_t fg = 7;    // 0-15, 16-31 blinking
  std::uint8_t bg = 0;    // 0-7
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen() { clear(); }

  // Blank screen in the current colours, cursor at (1, 1).
  void clear();
  // Callers validate ranges; these are the raw model operations.
  void setCursor(int row, int column) {
    row_ = row;
    column_ = column;
  }
  void setColor(int fg, int bg) {
    fg_ = static_cast<std::uint8_t>(fg);
    bg_ = static_cast<std::uint8_t>(bg);
  }
  // Writes at the cursor. A text that does not fit in the rest of the row starts at column 1 of
  // the next row unless the cursor is already in column 1; a character that would fall past
  // column 80 goes to column 1 of the next row. Moving below row 25 scrolls the screen up.
  void putText(std::string_view text);
  // putText, then the cursor goes to column 1 of the next row (scrolling on row 25).
  void putLine(std::string_view text);

  int cursorRow() const { return row_; }
  // 81 while the cursor stands just past the end of a row.
  int cursorColumn() const { return column_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }

  // 1-based access for tests and back ends.
  const Cell& at(int row, int column) const { return cells_[row - 1][column - 1]; }
  // Sets one cell as it is, cursor and colours untouched: for back ends that rearrange a screen.
  void setCell(int row, int column, const Cell& cell) { cells_[row - 1][column - 1] = cell; }
  // Characters of one row as a string of PC codes (80 characters).
  std::string rowText(int row) const;
  // Characters of columns [from, from + length) of a row.
  std::string textAt(int row, int column, int length) const;

  // How many times the screen has moved up a line since it was made; lets tests prove that play
  // never scrolls the board.
  long scrollCount() const { return scrolls_; }

  bool operator==(const Screen& other) const { return cells_ == other.cells_; }

 private:
  void newLine();
  void scrollUp();

  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
  long scrolls_ = 0;
};

}  // namespace telva
