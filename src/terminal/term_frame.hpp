#pragma once
// The bytes that bring a terminal from one screen to the next. Sends only the cells that changed,
// in an order that keeps the cursor's moves short, moves the cursor the cheapest way the terminal
// has (absolute, by row and column, a few steps, or writing through a few unchanged cells), changes
// only the part of the colours and attributes that differs, joins ANSI colour changes into one
// sequence, draws box lines in the terminal's line-drawing set, one byte each, where that is
// allowed, writes a run of one character as the character and a repeat and blanks a run of
// blanks with one erase where the terminal has those, and takes the cells row by row or colour
// by colour, whichever is shorter. The terminal's control strings come ready made, so this code
// knows no terminal type.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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

// The terminal's control strings (empty: the terminal has none). Positions count from 0. The
// encoder asks for each string with given numbers once and keeps it.
struct TermCodes {
  std::function<std::string(int row, int column)> moveTo;  // required
  std::function<std::string(int column)> toColumn;         // on the same row
  std::function<std::string(int row)> toRow;               // in the same column
  std::function<std::string(int n)> right;                 // n columns to the right
  std::function<std::string(int n)> left;                  // n columns to the left
  // One step each; never used where the terminal would scroll or wrap.
  std::string carriageReturn;    // to the row's first column
  std::string lineFeed;          // one row down, in the same column (or the first, see below)
  bool lineFeedReturns = false;  // the line feed also goes to the first column (CR LF)
  std::string up;                // one row up, in the same column
  std::string backspace;         // one column to the left
  std::string right1;            // one column to the right
  std::function<std::string(int colour)> foreground;  // required with colours
  std::function<std::string(int colour)> background;
  std::string defaultColors;  // back to the terminal's own colours
  std::string normal;         // all attributes off (required)
  std::string bold, blink, reverse;
  // Attributes set all at once: everything off first, the colours too (as `normal` does), then
  // these, and the line-drawing set on or off; "" where the terminal cannot.
  std::function<std::string(bool bold, bool blink, bool reverse, bool lineDrawing)> attributes;
  std::string lineDrawingOn, lineDrawingOff;
  std::string clear;                         // clears the screen and homes the cursor (required)
  bool clearUsesBackground = false;          // the cleared screen takes the current background
  std::function<std::string(int n)> repeat;  // the character just written, n times more
  // n cells from the cursor blanked, in the current background where clearUsesBackground; the
  // cursor stays.
  std::function<std::string(int n)> erase;
};

// The order search's tables (term_frame.cpp): a look's moves, its search, its place in a chain,
// and all of them, kept from frame to frame.
struct OrderMoves;
struct OrderTour;
struct OrderLook;
struct OrderSearch;

class FrameEncoder {
 public:
  FrameEncoder(TermCodes codes, std::array<TermGlyph, 256> glyphs,
               std::function<TermLook(int fg, int bg)> lookOf);
  ~FrameEncoder();

  // The cells of `wanted` that differ from `shown` (which the terminal shows now).
  std::string update(const Screen& shown, const Screen& wanted);
  // The whole of `wanted` on a freshly cleared screen.
  std::string repaint(const Screen& wanted);
  // Attributes off and the normal character set, for others to write; where the cursor stands
  // and what the attributes are is unknown from then on.
  std::string release();
  // The move to a cell (from 0), for handing the cursor over where another writer expects it.
  std::string cursorTo(int row, int column);
  // How many rows of the screens the window shows (the top ones); the rest is never written.
  void showRows(int rows);

 private:
  struct Look {
    TermLook look;
    bool known = false;
  };
  // A way from the cursor to a cell: a row part, then a column part, or one absolute move.
  enum class RowStep : std::uint8_t { Stay, ToRow, LineFeeds, Ups };
  enum class ColumnStep : std::uint8_t {
    Stay,
    ToColumn,
    Right,
    Rights1,
    Left,
    Backspaces,
    WriteThrough,
    Return,
    ReturnRight,
    ReturnRights1,
    ReturnWriteThrough
  };
  struct Move {
    int bytes = 0;
    bool absolute = true;
    RowStep rowStep = RowStep::Stay;
    ColumnStep columnStep = ColumnStep::Stay;
  };
  // From (fromRow, fromColumn) to (row, column); a fromRow of -1 is a cursor nowhere known.
  Move cheapestMove(int fromRow, int fromColumn, int row, int column, const Screen& wanted);
  int columnCost(int row, int from, int to, const Screen& wanted, ColumnStep& step);
  // The cheapest way along a row that writes no cell, by from * kScreenColumns + to: the same
  // for every row and every look, so found once for each pair.
  // The tables start zeroed: they keep a count of bytes plus one, 0 for not found yet. A way
  // takes two bytes, so that zeroing its table at the start costs half as much: the bytes plus
  // one in the low twelve bits (a move is never near 4,000 bytes), the step in the high four.
  struct ColumnWay {
    std::uint16_t packed = 0;
    int bytesAndOne() const { return packed & 0xFFF; }
    ColumnStep step() const { return static_cast<ColumnStep>(packed >> 12); }
    static ColumnWay of(int bytes, ColumnStep step) {
      return ColumnWay{static_cast<std::uint16_t>((std::min(bytes, 0xFFE) + 1) |
                                                  static_cast<int>(step) << 12)};
    }
  };
  const ColumnWay& columnWay(int from, int to) {
    ColumnWay& way = columnWays_[static_cast<std::size_t>(from * kScreenColumns + to)];
    if (way.packed == 0) way = findColumnWay(from, to);
    return way;
  }
  ColumnWay findColumnWay(int from, int to);
  int absoluteBytes(int row, int column) {
    std::int16_t& known = absoluteBytes_[static_cast<std::size_t>(row * kScreenColumns + column)];
    if (known == 0)
      known = static_cast<std::int16_t>(std::min(sizeOfMove(absolute(row, column)), 0x3FFE) + 1);
    return known - 1;
  }
  int writeThroughBytes(int row, int from, int to, const Screen& wanted);
  void moveTo(std::string& out, int row, int column, const Screen& wanted);
  void moveToRow(std::string& out, RowStep step, int row);
  void moveToColumn(std::string& out, ColumnStep step, int row, int column, const Screen& wanted);
  // Capability strings with their numbers, each made once when first needed.
  struct Strings {
    std::vector<std::string> made;
    std::vector<std::uint8_t> done;
  };
  const std::string& withNumber(Strings& strings, const std::function<std::string(int)>& code,
                                int n) {
    const auto at = static_cast<std::size_t>(n);
    if (at < strings.done.size() && strings.done[at]) return strings.made[at];
    return make(strings, code, n);
  }
  const std::string& make(Strings& strings, const std::function<std::string(int)>& code, int n);
  // Made anew each time rather than kept: a repaint weighs hundreds of cells' moves once each, and
  // their bytes are kept (absoluteBytes).
  std::string absolute(int row, int column) { return codes_.moveTo(row, column); }
  const std::string& toColumn(int column);
  const std::string& toRow(int row);
  const std::string& right(int n);
  const std::string& left(int n);
  const std::string& foreground(int colour);
  const std::string& background(int colour);
  // The bytes of those moves, kept apart from their strings: the order search asks for them
  // hundreds of times a frame.
  struct MoveBytes {
    std::array<std::int16_t, kScreenColumns + 1> toColumn, right, left;
    std::array<std::int16_t, kScreenRows> toRow;
    int carriageReturn, lineFeed, up, backspace, right1;
  };
  int bytesOf(std::int16_t& known, const std::string& (FrameEncoder::*make)(int), int n) {
    if (known < 0) known = static_cast<std::int16_t>(std::min(sizeOfMove((this->*make)(n)), 0x3FFF));
    return known;
  }
  static int sizeOfMove(const std::string& s);
  // `lineDrawing` is the set the next character needs (-1: none in particular).
  void setLook(std::string& out, const TermLook& to, int lineDrawing = -1);
  bool setAllAttributes(std::string& out, const TermLook& to, int lineDrawing);
  void appendColors(std::string& out, TermLook from, const TermLook& to);
  void setLineDrawing(std::string& out, bool on);
  void put(std::string& out, const Cell& cell);
  bool normalEndsLineDrawing() const;
  const TermLook& lookOf(const Cell& cell) const;

  TermCodes codes_;
  std::array<TermGlyph, 256> glyphs_;
  std::array<bool, 256> blank_{};      // the glyph is a blank
  std::vector<TermLook> looks_;        // by fg * 8 + bg
  std::vector<std::uint8_t> lookIds_;  // by fg * 8 + bg: the same number for the same look
  Strings toColumn_, toRow_, right_, left_, foreground_, background_, erase_, repeat_,
      attributes_;
  // What the terminal is known to be in.
  struct State {
    Look current;
    int lineDrawing = -1;  // 0 off, 1 on, -1 unknown
    int row = -1;          // where the cursor stands, -1 unknown
    int column = -1;
  };
  // Which cells a pass writes, by row * kScreenColumns + column (from 0), and the columns of each
  // row from its first to its last, so that the passes skip the others. Each row's cells are set
  // from left to right.
  struct Needed {
    std::array<bool, kScreenRows * kScreenColumns> cells{};
    std::array<std::int8_t, kScreenRows> first = filled(kScreenColumns), end = filled(0);
    bool operator[](int at) const { return cells[at]; }
    void set(int row, int column, bool needed) {
      cells[row * kScreenColumns + column] = needed;
      if (!needed) return;
      if (first[row] > column) first[row] = static_cast<std::int8_t>(column);
      end[row] = static_cast<std::int8_t>(column + 1);
    }
    static std::array<std::int8_t, kScreenRows> filled(int value) {
      std::array<std::int8_t, kScreenRows> a;
      a.fill(static_cast<std::int8_t>(value));
      return a;
    }
  };
  // A row's cells from `column`, `length` of them, all needed and in one look.
  struct Run {
    int row, column, length;
  };
  std::string cheapest(const Screen& wanted, const Needed& needed, bool whole);
  void encodeCells(std::string& out, const Screen& wanted, const Needed& needed);
  std::vector<std::vector<Run>> runsOf(const Screen& wanted, const Needed& needed,
                                       std::vector<int>& order) const;
  void encodeLook(std::string& out, const Screen& wanted, const Needed& needed,
                  std::vector<Run> runs, const std::vector<Run>& next);
  std::vector<Run> shortOrder(std::vector<Run> runs, const std::vector<Run>& next,
                              const Screen& wanted);
  void writeRuns(std::string& out, const Screen& wanted, const Needed& needed,
                 const std::vector<Run>& runs);
  void encodeChain(std::string& out, const Screen& wanted, const Needed& needed,
                   std::vector<std::vector<Run>>& looks, std::size_t first, std::size_t end);
  void standAfter(const Run& run, const Screen& wanted);
  void weighEntries(OrderLook& look, const OrderTour* before, const std::vector<Run>* previous,
                    const std::vector<Run>& runs, const Screen& wanted, const State& start);
  void weighSteps(OrderMoves& moves, const std::vector<Run>& runs, const Screen& wanted);
  int rowsAtLeast(const Screen& wanted, const Needed& needed);
  int leastMoveBytes(int fromRow, int fromColumn, int row, int column);
  int moveBytes(int fromRow, int fromColumn, int row, int column, const Screen& wanted);
  int putRun(std::string& out, const Screen& wanted, const Needed& needed, int row, int column);
  int lookIdOf(const Cell& cell) const;

  State state_;
  std::unique_ptr<OrderSearch> search_;
  std::vector<Run> ordered_;  // a look's runs in the order found, kept from frame to frame
  MoveBytes moveBytes_{};
  std::array<ColumnWay, kScreenColumns * kScreenColumns> columnWays_{};
  std::array<std::int16_t, kScreenRows * kScreenColumns> absoluteBytes_{};
  int rows_ = kScreenRows;
};

// Appends `sgr` to `out`, joined with an SGR sequence that `out` ends with ("\e[31m" and
// "\e[42m" become "\e[31;42m"); anything else is simply appended.
void appendSgr(std::string& out, const std::string& sgr);

}  // namespace telva::term
