#pragma once
// The notice shown while the terminal window is too small for the game's screen: 24 rows do, with
// a blank row left out.

#include <string>
#include <vector>

namespace telva::term {

inline constexpr int kNeededColumns = 80;
inline constexpr int kNeededRows = 24;

bool windowFits(int columns, int rows);

// The notice as paragraphs, for a window of `columns` x `rows`.
std::vector<std::string> tooSmallText(int columns, int rows);

// One line of the notice, at a 0-based position of the window.
struct PlacedLine {
  int row;
  int column;
  std::string text;
};
// The notice word-wrapped to the window's width and centred in it; the lines that do not fit
// below the window's last row are left out.
std::vector<PlacedLine> tooSmallNotice(int columns, int rows);

}  // namespace telva::term
