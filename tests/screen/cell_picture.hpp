#pragma once
// Compares a block of screen cells with a picture of it: the characters as readable() shows them,
// and each colour as one hexadecimal digit per cell ("7", "f" for 15, "e" for 14).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "support/game_fixture.hpp"

namespace telva::testing {

struct CellPicture {
  std::vector<std::string> chars;
  std::vector<std::string> fg;
  std::vector<std::string> bg;
};

inline int hexDigit(char d) {
  return std::stoi(std::string(1, d), nullptr, 16);
}

inline ::testing::AssertionResult matchesPicture(const Screen& screen, int row, int column,
                                                 const CellPicture& picture) {
  std::ostringstream faults;
  for (std::size_t i = 0; i < picture.chars.size(); ++i) {
    const int r = row + static_cast<int>(i);
    const std::string& line = picture.chars[i];
    const std::string seen = readable(screen.textAt(r, column, static_cast<int>(line.size())));
    if (seen != line) faults << "row " << r << ": \"" << seen << "\" != \"" << line << "\"\n";
    for (std::size_t j = 0; j < line.size(); ++j) {
      const int c = column + static_cast<int>(j);
      const Cell& cell = screen.at(r, c);
      const int fg = hexDigit(picture.fg[i][j]);
      const int bg = hexDigit(picture.bg[i][j]);
      if (cell.fg != fg || cell.bg != bg) {
        faults << "(" << r << "," << c << ") colour " << int(cell.fg) << " on " << int(cell.bg)
               << ", wanted " << fg << " on " << bg << "\n";
      }
    }
  }
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults.str();
}

// A picture whose every cell has one background.
inline std::vector<std::string> allOf(char bg, std::size_t rows = 5, std::size_t width = 9) {
  return std::vector<std::string>(rows, std::string(width, bg));
}

}  // namespace telva::testing
