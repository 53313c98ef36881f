#include "terminal/term_frame.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "terminal/term_order.hpp"

namespace telva::term {

namespace {

// Unchanged cells written over rather than skipped: at most this many in a row.
constexpr int kLongestWriteThrough = 6;
// A pass of one look with at most this many runs has their order searched; a longer one (a
// repaint) goes row by row, which costs little there.
constexpr std::size_t kSearchedRuns = 16;
// Rows are compared whole, as bytes: a cell is its three bytes and nothing else.
static_assert(sizeof(Cell) == 3);

// The parameters of an SGR sequence ("\e[1;31m" gives "1;31"), or false when `s` is not one
// with at least one number.
bool sgrParameters(std::string_view s, std::string_view& params) {
  if (s.size() < 4 || s[0] != '\033' || s[1] != '[' || s.back() != 'm') return false;
  params = s.substr(2, s.size() - 3);
  return !params.empty() && std::all_of(params.begin(), params.end(),
                                        [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

int sizeOf(const std::string& s) {
  return s.empty() ? kFarMove : static_cast<int>(s.size());
}

}  // namespace

void appendSgr(std::string& out, const std::string& sgr) {
  std::string_view added;
  std::string_view before;
  const std::size_t start = out.rfind("\033[");
  if (start != std::string::npos && sgrParameters(sgr, added) &&
      sgrParameters(std::string_view(out).substr(start), before)) {
    out.back() = ';';
    out.append(added);
    out += 'm';
    return;
  }
  out += sgr;
}

FrameEncoder::FrameEncoder(TermCodes codes, std::array<TermGlyph, 256> glyphs,
                           std::function<TermLook(int fg, int bg)> lookOf)
    : codes_(std::move(codes)), glyphs_(std::move(glyphs)) {
  for (int pc = 0; pc < 256; ++pc) blank_[pc] = glyphs_[pc].text == " ";
  looks_.resize(kCellForegrounds * kCellBackgrounds);
  lookIds_.resize(looks_.size());
  // Each look's id is the first place it has: found through a small open table, not by a search
  // of all the places before (tens of thousands of comparisons at every start).
  constexpr std::size_t kSlots = 512;
  static_assert(kSlots >= 2 * kCellForegrounds * kCellBackgrounds);
  std::array<int, kSlots> firstAt;
  firstAt.fill(-1);
  for (int fg = 0; fg < kCellForegrounds; ++fg)
    for (int bg = 0; bg < kCellBackgrounds; ++bg) {
      const int at = fg * kCellBackgrounds + bg;
      const TermLook& look = looks_[at] = lookOf(fg, bg);
      const std::uint64_t key = static_cast<std::uint32_t>(look.fg) * 0x9e3779b97f4a7c15ULL ^
                                static_cast<std::uint32_t>(look.bg) * 0xbf58476d1ce4e5b9ULL ^
                                (look.bold ? 1u : 0u) ^ (look.blink ? 2u : 0u) ^
                                (look.reverse ? 4u : 0u);
      std::size_t slot = (key ^ (key >> 29)) % kSlots;
      while (firstAt[slot] >= 0 && !(looks_[firstAt[slot]] == look)) slot = (slot + 1) % kSlots;
      if (firstAt[slot] < 0) firstAt[slot] = at;
      lookIds_[at] = static_cast<std::uint8_t>(firstAt[slot]);
    }
}

const TermLook& FrameEncoder::lookOf(const Cell& cell) const {
  return looks_[(cell.fg % kCellForegrounds) * kCellBackgrounds + cell.bg % kCellBackgrounds];
}

int FrameEncoder::lookIdOf(const Cell& cell) const {
  return lookIds_[(cell.fg % kCellForegrounds) * kCellBackgrounds + cell.bg % kCellBackgrounds];
}

const std::string& FrameEncoder::make(Strings& strings, const std::function<std::string(int)>& code,
                                      int n) {
  static const std::string none;
  if (!code || n < 0) return none;
  const auto at = static_cast<std::size_t>(n);
  if (at >= strings.made.size()) strings.made.resize(at + 1), strings.done.resize(at + 1);
  strings.made[at] = code(n);
  strings.done[at] = 1;
  return strings.made[at];
}

const std::string& FrameEncoder::makeAbsolute(int row, int column) {
  const auto at = static_cast<std::size_t>(row * kScreenColumns + column);
  if (at >= absolute_.made.size()) absolute_.made.resize(at + 1), absolute_.done.resize(at + 1);
  absolute_.made[at] = codes_.moveTo(row, column);
  absolute_.done[at] = 1;
  return absolute_.made[at];
}

const std::string& FrameEncoder::toColumn(int column) {
  return withNumber(toColumn_, codes_.toColumn, column);
}
const std::string& FrameEncoder::toRow(int row) {
  return withNumber(toRow_, codes_.toRow, row);
}
const std::string& FrameEncoder::right(int n) {
  return withNumber(right_, codes_.right, n);
}
const std::string& FrameEncoder::left(int n) {
  return withNumber(left_, codes_.left, n);
}
const std::string& FrameEncoder::foreground(int colour) {
  return withNumber(foreground_, codes_.foreground, colour);
}
const std::string& FrameEncoder::background(int colour) {
  return withNumber(background_, codes_.background, colour);
}

void FrameEncoder::setLook(std::string& out, const TermLook& to) {
  TermLook from = state_.current.look;
  const bool dropsAttribute =
      (from.bold && !to.bold) || (from.blink && !to.blink) || (from.reverse && !to.reverse);
  if (!state_.current.known || dropsAttribute) {
    // Attributes can only be switched off all together, and that takes the colours too.
    appendSgr(out, codes_.normal);
    from = TermLook{};
    if (normalEndsLineDrawing()) state_.lineDrawing = 0;
  }
  if (to.bold && !from.bold) appendSgr(out, codes_.bold);
  if (to.blink && !from.blink) appendSgr(out, codes_.blink);
  if (to.reverse && !from.reverse) appendSgr(out, codes_.reverse);
  if ((to.fg < 0 && from.fg >= 0) || (to.bg < 0 && from.bg >= 0)) {
    appendSgr(out, codes_.defaultColors);
    from.fg = -1;
    from.bg = -1;
  }
  if (to.fg >= 0 && to.fg != from.fg) appendSgr(out, foreground(to.fg));
  if (to.bg >= 0 && to.bg != from.bg) appendSgr(out, background(to.bg));
  state_.current.look = to;
  state_.current.known = true;
}

void FrameEncoder::setLineDrawing(std::string& out, bool on) {
  if (state_.lineDrawing == (on ? 1 : 0)) return;
  out += on ? codes_.lineDrawingOn : codes_.lineDrawingOff;
  state_.lineDrawing = on ? 1 : 0;
}

// The bytes of writing the cells of `row` from `from` up to `to` again, or kFarMove when they need
// other colours or another character set than the ones in force.
int FrameEncoder::writeThroughBytes(int row, int from, int to, const Screen& wanted) {
  if (to - from > kLongestWriteThrough || !state_.current.known) return kFarMove;
  int bytes = 0;
  for (int c = from; c < to; ++c) {
    const Cell& cell = wanted.at(row + 1, c + 1);
    const TermGlyph& glyph = glyphs_[cell.ch];
    if (!(lookOf(cell) == state_.current.look) || state_.lineDrawing != (glyph.lineDrawing ? 1 : 0))
      return kFarMove;
    bytes += static_cast<int>(glyph.text.size());
  }
  return bytes;
}

// The cheapest way along `row` from column `from` to `to`.
int FrameEncoder::columnCost(int row, int from, int to, const Screen& wanted, ColumnStep& step) {
  step = ColumnStep::Stay;
  if (from == to) return 0;
  int best = sizeOf(toColumn(to));
  step = ColumnStep::ToColumn;
  auto take = [&](int bytes, ColumnStep s) {
    if (bytes < best) best = bytes, step = s;
  };
  const int right1 = codes_.right1.empty() ? kFarMove : static_cast<int>(codes_.right1.size());
  if (to > from) {
    take(sizeOf(right(to - from)), ColumnStep::Right);
    take(right1 * (to - from), ColumnStep::Rights1);
  } else {
    take(sizeOf(left(from - to)), ColumnStep::Left);
    if (!codes_.backspace.empty())
      take(static_cast<int>(codes_.backspace.size()) * (from - to), ColumnStep::Backspaces);
  }
  const int cr = sizeOf(codes_.carriageReturn);
  if (to == 0) {
    take(cr, ColumnStep::Return);
  } else if (cr < best) {
    take(cr + sizeOf(right(to)), ColumnStep::ReturnRight);
    take(cr + right1 * to, ColumnStep::ReturnRights1);
  }
  // Writing cells again takes a byte a cell at least: tried only where that could be shorter.
  if (to > from && to - from < best)
    take(writeThroughBytes(row, from, to, wanted), ColumnStep::WriteThrough);
  if (to > 0 && cr + to < best)
    take(cr + writeThroughBytes(row, 0, to, wanted), ColumnStep::ReturnWriteThrough);
  return best;
}

// The shortest way from the cursor to (row, column): one absolute move, or a move along the
// column to the row and then along the row.
FrameEncoder::Move FrameEncoder::cheapestMove(int row, int column, const Screen& wanted) {
  Move best;
  best.bytes = sizeOf(absolute(row, column));
  if (state_.row < 0 || state_.column < 0) return best;
  auto consider = [&](int rowBytes, RowStep rowStep, int fromColumn) {
    if (rowBytes >= best.bytes) return;
    ColumnStep step{};
    const int bytes = rowBytes + columnCost(row, fromColumn, column, wanted, step);
    if (bytes < best.bytes) best = Move{bytes, false, rowStep, step};
  };
  const int down = row - state_.row;
  if (down == 0) consider(0, RowStep::Stay, state_.column);
  if (down != 0) consider(sizeOf(toRow(row)), RowStep::ToRow, state_.column);
  if (down > 0 && !codes_.lineFeed.empty())
    consider(static_cast<int>(codes_.lineFeed.size()) * down, RowStep::LineFeeds,
             codes_.lineFeedReturns ? 0 : state_.column);
  if (down < 0 && !codes_.up.empty())
    consider(static_cast<int>(codes_.up.size()) * -down, RowStep::Ups, state_.column);
  return best;
}

void FrameEncoder::moveTo(std::string& out, int row, int column, const Screen& wanted) {
  if (row == state_.row && column == state_.column) return;
  const Move move = cheapestMove(row, column, wanted);
  if (move.absolute) {
    out += absolute(row, column);
  } else {
    moveToRow(out, move.rowStep, row);
    moveToColumn(out, move.columnStep, row, column, wanted);
  }
  state_.row = row;
  state_.column = column;
}

// The row part of a move: the cursor's column stays, or a line feed that returns takes it to 0.
void FrameEncoder::moveToRow(std::string& out, RowStep step, int row) {
  const int rows = row - state_.row;
  switch (step) {
    case RowStep::Stay:
      break;
    case RowStep::ToRow:
      out += toRow(row);
      break;
    case RowStep::LineFeeds:
      for (int n = 0; n < rows; ++n) out += codes_.lineFeed;
      if (codes_.lineFeedReturns) state_.column = 0;
      break;
    case RowStep::Ups:
      for (int n = 0; n < -rows; ++n) out += codes_.up;
      break;
  }
}

// The column part of a move, along `row` from the cursor's column.
void FrameEncoder::moveToColumn(std::string& out, ColumnStep step, int row, int column,
                                const Screen& wanted) {
  int from = state_.column;
  const auto writeThrough = [&](int start) {
    for (int c = start; c < column; ++c) out += glyphs_[wanted.at(row + 1, c + 1).ch].text;
  };
  switch (step) {
    case ColumnStep::Stay:
      break;
    case ColumnStep::ToColumn:
      out += toColumn(column);
      break;
    case ColumnStep::Return:
    case ColumnStep::ReturnRight:
    case ColumnStep::ReturnRights1:
    case ColumnStep::ReturnWriteThrough:
      out += codes_.carriageReturn;
      from = 0;
      if (step == ColumnStep::ReturnRight) out += right(column);
      if (step == ColumnStep::ReturnRights1)
        for (int n = 0; n < column; ++n) out += codes_.right1;
      if (step == ColumnStep::ReturnWriteThrough) writeThrough(0);
      break;
    case ColumnStep::Right:
      out += right(column - from);
      break;
    case ColumnStep::Rights1:
      for (int n = from; n < column; ++n) out += codes_.right1;
      break;
    case ColumnStep::WriteThrough:
      writeThrough(from);
      break;
    case ColumnStep::Left:
      out += left(from - column);
      break;
    case ColumnStep::Backspaces:
      for (int n = column; n < from; ++n) out += codes_.backspace;
      break;
  }
}

bool FrameEncoder::normalEndsLineDrawing() const {
  return !codes_.lineDrawingOff.empty() &&
         codes_.normal.find(codes_.lineDrawingOff) != std::string::npos;
}

void FrameEncoder::put(std::string& out, const Cell& cell) {
  const TermGlyph& glyph = glyphs_[cell.ch];
  const TermLook& look = lookOf(cell);
  if (!state_.current.known || !(look == state_.current.look)) setLook(out, look);
  setLineDrawing(out, glyph.lineDrawing);
  out += glyph.text;
  ++state_.column;
  // At the right margin terminals differ in where the cursor goes next.
  if (state_.column >= kScreenColumns) state_.row = state_.column = -1;
}

// Writes the cell at (row, column) and, where the terminal can repeat or erase, the run of the
// same cell after it up to the last one needed; returns how many cells were written.
int FrameEncoder::putRun(std::string& out, const Screen& wanted, const Needed& needed, int row,
                         int column) {
  const Cell& cell = wanted.at(row + 1, column + 1);
  const TermGlyph& glyph = glyphs_[cell.ch];
  int length = 1;
  if ((codes_.repeat && glyph.text.size() == 1) || (codes_.erase && blank_[cell.ch])) {
    // Cells not needed inside the run are the same already: writing them again does no harm.
    for (int c = column + 1; c < kScreenColumns && wanted.at(row + 1, c + 1) == cell; ++c)
      if (needed[row * kScreenColumns + c]) length = c - column + 1;
  }
  const TermLook& look = lookOf(cell);
  moveTo(out, row, column, wanted);
  if (length > 1 && codes_.erase && blank_[cell.ch] && !look.reverse &&
      (codes_.clearUsesBackground || look.bg < 0)) {
    // The cursor stays where the erase began, and a move on costs about a short sequence.
    const std::string& erase = withNumber(erase_, codes_.erase, length);
    if (!erase.empty() && erase.size() + 4 < static_cast<std::size_t>(length)) {
      setLook(out, look);
      out += erase;
      return length;
    }
  }
  put(out, cell);
  // A repeat takes one byte's character: terminals differ on anything longer (tmux drops it).
  if (length > 1 && codes_.repeat && glyph.text.size() == 1) {
    const std::string& repeat = withNumber(repeat_, codes_.repeat, length - 1);
    if (!repeat.empty() && repeat.size() < static_cast<std::size_t>(length - 1)) {
      out += repeat;
      state_.column += length - 1;
      if (state_.column >= kScreenColumns) state_.row = state_.column = -1;
      return length;
    }
  }
  return 1;
}

void FrameEncoder::encodeCells(std::string& out, const Screen& wanted, const Needed& needed) {
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < kScreenColumns && needed.rows[r]; ++c)
      if (needed[r * kScreenColumns + c]) c += putRun(out, wanted, needed, r, c) - 1;
}

// Bytes of the cheapest move from (fromRow, fromColumn) to (row, column), the look in force
// being what it is now.
int FrameEncoder::moveBytes(int fromRow, int fromColumn, int row, int column,
                            const Screen& wanted) {
  if (fromRow == row && fromColumn == column) return 0;
  const int nowRow = state_.row, nowColumn = state_.column;
  state_.row = fromColumn < kScreenColumns ? fromRow : -1;
  state_.column = fromColumn < kScreenColumns ? fromColumn : -1;
  const int bytes = cheapestMove(row, column, wanted).bytes;
  state_.row = nowRow;
  state_.column = nowColumn;
  return bytes;
}

// The runs in an order whose moves take few bytes: the bytes of every move between them, from the
// cursor and on to the next look's runs, and the order of them that takes few (term_order.hpp).
std::vector<FrameEncoder::Run> FrameEncoder::shortOrder(std::vector<Run> runs,
                                                        const std::vector<Run>& next,
                                                        const Screen& wanted) {
  const int n = static_cast<int>(runs.size());
  RunPaths paths{n + 1, std::vector<int>(static_cast<std::size_t>((n + 1) * (n + 1)), 0)};
  for (int j = 1; j <= n; ++j) {
    const Run& to = runs[j - 1];
    paths.bytes[j] = moveBytes(state_.row, state_.column, to.row, to.column, wanted);
    for (int i = 1; i <= n; ++i) {
      const Run& from = runs[i - 1];
      paths.bytes[i * (n + 1) + j] =
          i == j ? kFarMove
                 : moveBytes(from.row, from.column + from.length, to.row, to.column, wanted);
    }
    // The next look's runs begin where this one's end leaves the cursor: counted to those on
    // the rows next to it, and as an absolute move where none is.
    int& exit = paths.bytes[j * (n + 1)];
    if (!next.empty()) exit = sizeOf(absolute(next[0].row, next[0].column));
    for (const Run& run : next)
      if (std::abs(run.row - to.row) <= 1)
        exit =
            std::min(exit, moveBytes(to.row, to.column + to.length, run.row, run.column, wanted));
  }
  std::vector<int> rowOf;
  for (const Run& run : runs) rowOf.push_back(run.row);
  std::vector<Run> ordered;
  for (int k : fewestBytesOrder(paths, rowOf)) ordered.push_back(runs[k - 1]);
  return ordered;
}

// The needed cells of each look, run after run, row by row; `order` gets the looks as they
// first come.
std::vector<std::vector<FrameEncoder::Run>> FrameEncoder::runsOf(const Screen& wanted,
                                                                 const Needed& needed,
                                                                 std::vector<int>& order) const {
  std::array<int, 256> place;
  place.fill(-1);
  std::vector<std::vector<Run>> runs;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < kScreenColumns && needed.rows[r]; ++c) {
      if (!needed[r * kScreenColumns + c]) continue;
      const int look = lookIdOf(wanted.at(r + 1, c + 1));
      if (place[look] < 0) {
        place[look] = static_cast<int>(runs.size());
        order.push_back(look);
        runs.emplace_back();
      }
      std::vector<Run>& mine = runs[place[look]];
      if (!mine.empty() && mine.back().row == r && mine.back().column + mine.back().length == c)
        ++mine.back().length;
      else
        mine.push_back(Run{r, c, 1});
    }
  return runs;
}

// The runs of one look in a short order where there are few, ending near the next look's runs.
void FrameEncoder::encodeLook(std::string& out, const Screen& wanted, const Needed& needed,
                              std::vector<Run> runs, const std::vector<Run>& next) {
  if (runs.size() > 1 && runs.size() <= kSearchedRuns)
    runs = shortOrder(std::move(runs), next.size() <= kSearchedRuns ? next : std::vector<Run>{},
                      wanted);
  // A repeat or an erase may reach on over later runs of the row (the same cell, so of this
  // look): those cells are written already.
  std::vector<std::pair<int, int>> written;  // cells from, to (by row * columns + column)
  for (const Run& run : runs)
    for (int c = run.column; c < run.column + run.length;) {
      const int at = run.row * kScreenColumns + c;
      if (!written.empty() && std::any_of(written.begin(), written.end(), [at](const auto& span) {
            return at >= span.first && at < span.second;
          })) {
        ++c;
        continue;
      }
      const int length = putRun(out, wanted, needed, run.row, c);
      if (length > 1) written.emplace_back(at + 1, at + length);
      c += length;
    }
}

// The needed cells row by row, or one look after another (so that two cards whose frames trade
// colours do not switch colours on every row) in a short order, whichever takes fewer bytes. A
// whole screen (`whole`) goes look by look without trying the rows: with its many looks side by
// side on a row, the rows took more bytes in every repaint measured (57 of 57 over a run of
// bench/term_bench.py), and trying them took half the repaint's instructions.
std::string FrameEncoder::cheapest(const Screen& wanted, const Needed& needed, bool whole) {
  const State start = state_;
  std::string byRows;
  if (!whole) encodeCells(byRows, wanted, needed);
  const State afterRows = state_;

  std::vector<int> order;
  std::vector<std::vector<Run>> runs = runsOf(wanted, needed, order);
  if (order.empty()) {
    if (whole) encodeCells(byRows, wanted, needed);
    return byRows;
  }
  // The look in force first: it needs no change.
  for (std::size_t k = 0; k < order.size() && start.current.known; ++k)
    if (looks_[order[k]] == start.current.look) {
      std::rotate(runs.begin(), runs.begin() + static_cast<long>(k),
                  runs.begin() + static_cast<long>(k) + 1);
      break;
    }
  state_ = start;
  runs.emplace_back();
  std::string byLooks;
  for (std::size_t k = 0; k + 1 < runs.size(); ++k)
    encodeLook(byLooks, wanted, needed, std::move(runs[k]), runs[k + 1]);
  if (whole || byLooks.size() < byRows.size()) return byLooks;
  state_ = afterRows;
  return byRows;
}

std::string FrameEncoder::update(const Screen& shown, const Screen& wanted) {
  Needed needed;
  for (int r = 0; r < rows_; ++r) {
    // Most rows are the same: compared whole first.
    if (std::memcmp(&wanted.at(r + 1, 1), &shown.at(r + 1, 1), sizeof(Cell) * kScreenColumns) == 0)
      continue;
    for (int c = 0; c < kScreenColumns; ++c)
      needed.set(r, c, !(wanted.at(r + 1, c + 1) == shown.at(r + 1, c + 1)));
  }
  return cheapest(wanted, needed, false);
}

std::string FrameEncoder::repaint(const Screen& wanted) {
  // Clear in the look most blank cells have, where the terminal clears in the current colours.
  std::vector<int> blanks(looks_.size(), 0);
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = wanted.at(r, c);
      if (blank_[cell.ch])
        ++blanks[(cell.fg % kCellForegrounds) * kCellBackgrounds + cell.bg % kCellBackgrounds];
    }
  std::string out;
  TermLook cleared;
  if (codes_.clearUsesBackground) {
    const auto most = std::max_element(blanks.begin(), blanks.end()) - blanks.begin();
    cleared = looks_[static_cast<std::size_t>(most)];
    // Only the background and reverse video show on a blank.
    cleared.bold = cleared.blink = false;
  }
  state_.current.known = false;
  setLook(out, cleared);
  out += codes_.clear;
  state_.row = state_.column = 0;
  Needed needed;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& cell = wanted.at(r + 1, c + 1);
      const TermLook& look = lookOf(cell);
      needed.set(r, c,
                 !(blank_[cell.ch] && look.bg == cleared.bg && look.reverse == cleared.reverse));
    }
  out += cheapest(wanted, needed, true);
  return out;
}

void FrameEncoder::showRows(int rows) {
  rows_ = std::clamp(rows, 1, kScreenRows);
}

std::string FrameEncoder::cursorTo(int row, int column) {
  row = std::clamp(row, 0, rows_ - 1);
  column = std::clamp(column, 0, kScreenColumns - 1);
  return absolute(row, column);
}

std::string FrameEncoder::release() {
  std::string out = codes_.normal;
  if (!normalEndsLineDrawing()) out += codes_.lineDrawingOff;
  state_.current.known = false;
  state_.lineDrawing = -1;
  state_.row = state_.column = -1;
  return out;
}

}  // namespace telva::term
