#pragma once
// The bytes that bring a terminal from one screen to the next. Sends only the cells that changed,
// moves the cursor the cheapest way it knows (or writes through a few unchanged cells), changes
// only the part of the colours and attributes that differs, joins ANSI colour changes into one
// sequence, draws box lines in the terminal's line-drawing set, one byte each, where that is
// allowed, writes a run of one character as the character and a repeat and blanks a run of
// blanks with one erase where the terminal has those, and takes the cells row by row or colour
// by colour, whichever is shorter. The terminal's control strings come ready made, so this code
// knows no terminal type.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.hpp"

namespace telva::term {

// Colours and attributes of a cell on the terminal; a colour of -1 is the terminal's own.
struct TermLook {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const TermLook&) const = default;
};

// What shows one PC character: its bytes, in the line-drawing set or not.
struct TermGlyph {
  std::string text = " ";
  bool lineDrawing = false;
};

// The terminal's control strings (empty: the terminal has none). Positions count from 0.
struct TermCodes {
  std::function<std::string(int row, int column)> moveTo;  // required
  std::function<std::string(int column)> toColumn;         // on the same row
  std::function<std::string(int n)> right;                 // n columns to the right
  std::function<std::string(int colour)> foreground;       // required with colours
  std::function<std::string(int colour)> background;
  std::string defaultColors;  // back to the terminal's own colours
  std::string normal;         // all attributes off (required)
  std::string bold, blink, reverse;
  std::string lineDrawingOn, lineDrawingOff;
  std::string clear;                         // clears the screen and homes the cursor (required)
  bool clearUsesBackground = false;          // the cleared screen takes the current background
  std::function<std::string(int n)> repeat;  // the character just written, n times more
  // n cells from the cursor blanked, in the current background where clearUsesBackground; the
  // cursor stays.
  std::function<std::string(int n)> erase;
};

class FrameEncoder {
 public:
  FrameEncoder(TermCodes codes, std::array<TermGlyph, 256> glyphs,
               std::function<TermLook(int fg, int bg)> lookOf);

  // The cells of `wanted` that differ from `shown` (which the terminal shows now).
  std::string update(const Screen& shown, const Screen& wanted);
  // The whole of `wanted` on a freshly cleared screen.
  std::string repaint(const Screen& wanted);
  // Attributes off and the normal character set, for others to write; where the cursor stands
  // and what the attributes are is unknown from then on.
  std::string release();
  // The move to a cell (from 0), for handing the cursor over where another writer expects it.
  std::string cursorTo(int row, int column) const;
  // How many rows of the screens the window shows (the top ones); the rest is never written.
  void showRows(int rows);

 private:
  struct Look {
    TermLook look;
    bool known = false;
  };
  void moveTo(std::string& out, int row, int column, const Screen& wanted);
  void setLook(std::string& out, const TermLook& to);
  void setLineDrawing(std::string& out, bool on);
  void put(std::string& out, const Cell& cell);
  bool normalEndsLineDrawing() const;
  const TermLook& lookOf(const Cell& cell) const;

  TermCodes codes_;
  std::array<TermGlyph, 256> glyphs_;
  std::vector<TermLook> looks_;     // by fg * 8 + bg
  std::vector<std::string> moves_;  // cursor addressing for every cell, made once
  // What the terminal is known to be in.
  struct State {
    Look current;
    int lineDrawing = -1;  // 0 off, 1 on, -1 unknown
    int row = -1;          // where the cursor stands, -1 unknown
    int column = -1;
  };
  // Which cells a pass writes: (row, column) from 0.
  using Needed = std::function<bool(int row, int column)>;
  std::string cheapest(const Screen& wanted, const Needed& needed);
  void encodeCells(std::string& out, const Screen& wanted, const Needed& needed);
  int putRun(std::string& out, const Screen& wanted, const Needed& needed, int row, int column);

  State state_;
  int rows_ = kScreenRows;
};

// Appends `sgr` to `out`, joined with an SGR sequence that `out` ends with ("\e[31m" and
// "\e[42m" become "\e[31;42m"); anything else is simply appended.
void appendSgr(std::string& out, const std::string& sgr);

}  // namespace telva::term
