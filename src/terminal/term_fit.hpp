#pragma once
// The 25-row screen in a window of 24 rows: one blank row is left out. Row 2 while it is blank
// (the board never writes it), else the bottom-most blank row; the row left out only changes
// when it gets something to show. With no blank row at all, row 2 is left out anyway.

#include <optional>

#include "console/click.hpp"
#include "console/screen.hpp"

namespace telva::term {

inline constexpr int kFitRows = kScreenRows - 1;

// Curses keeps several copies of every cell of the window it is given. A window far larger than
// anything the game shows (a pty set to 40,000 columns) is handed to it at this size at most, and
// plays as a large window does: the game's 80 x 25 at its top left.
inline constexpr int kLargestRows = 200;
inline constexpr int kLargestColumns = 400;
constexpr int cappedRows(int rows) {
  return rows < kLargestRows ? rows : kLargestRows;
}
constexpr int cappedColumns(int columns) {
  return columns < kLargestColumns ? columns : kLargestColumns;
}

// A row that shows nothing: blanks on black.
bool rowIsBlank(const Screen& screen, int row);

// The row to leave out of `screen`, given the one left out so far (0: none yet).
int rowToHide(const Screen& screen, int hiddenNow);

// The screen's cell that a window of `windowRows` rows (25, or 24 without row `hidden`) shows at
// `windowCell`; none for a cell the screen does not reach.
std::optional<Click> screenCellAt(int windowRows, int hidden, Click windowCell);

// `screen` without row `hidden`: the rows below it move up one, and row 25 is left blank.
Screen withoutRow(const Screen& screen, int hidden);

}  // namespace telva::term
