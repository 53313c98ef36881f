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
// Rows are compared whole, as bytes, then eight cells at a time: a cell is its three bytes and
// nothing else.
static_assert(sizeof(Cell) == 3);
constexpr int kCellsCompared = 8;
static_assert(kScreenColumns % kCellsCompared == 0);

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
  MoveBytes& m = moveBytes_;
  for (auto* lengths : {&m.toColumn, &m.right, &m.left}) lengths->fill(-1);
  m.toRow.fill(-1);
  m.carriageReturn = sizeOf(codes_.carriageReturn);
  m.lineFeed = sizeOf(codes_.lineFeed);
  m.up = sizeOf(codes_.up);
  m.backspace = sizeOf(codes_.backspace);
  m.right1 = sizeOf(codes_.right1);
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
  // Room for a row's or a column's numbers at once: grown one by one, the strings were moved
  // again at every growth.
  if (at >= strings.made.size()) {
    const std::size_t size = std::max<std::size_t>(at + 1, kScreenColumns + 1);
    strings.made.resize(size);
    strings.done.resize(size);
  }
  strings.made[at] = code(n);
  strings.done[at] = 1;
  return strings.made[at];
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

void FrameEncoder::appendColors(std::string& out, TermLook from, const TermLook& to) {
  if ((to.fg < 0 && from.fg >= 0) || (to.bg < 0 && from.bg >= 0)) {
    appendSgr(out, codes_.defaultColors);
    from.fg = -1;
    from.bg = -1;
  }
  if (to.fg >= 0 && to.fg != from.fg) appendSgr(out, foreground(to.fg));
  if (to.bg >= 0 && to.bg != from.bg) appendSgr(out, background(to.bg));
}

// All attributes set at once, where that takes fewer bytes than switching them off and the
// wanted ones on again (on a VT100, "\e[0;7m^N" for "\e[m^O\e[7m^N"); says whether it did.
bool FrameEncoder::setAllAttributes(std::string& out, const TermLook& to, int lineDrawing) {
  const bool drawing = lineDrawing >= 0 ? lineDrawing == 1 : state_.lineDrawing == 1;
  const int key = (to.bold ? 8 : 0) | (to.blink ? 4 : 0) | (to.reverse ? 2 : 0) | (drawing ? 1 : 0);
  const std::string& all = withNumber(
      attributes_, [this](int k) { return codes_.attributes(k & 8, k & 4, k & 2, k & 1); }, key);
  if (all.empty()) return false;
  // The line-drawing set after each way, and what setting it as wanted then adds.
  const std::string& setOn = drawing ? codes_.lineDrawingOn : codes_.lineDrawingOff;
  const int afterAll = !setOn.empty() && all.find(setOn) != std::string::npos ? (drawing ? 1 : 0)
                                                                              : state_.lineDrawing;
  const int afterNormal = normalEndsLineDrawing() ? 0 : state_.lineDrawing;
  auto fixUp = [&](int after) {
    if (lineDrawing < 0 || after == lineDrawing) return std::size_t{0};
    return (lineDrawing == 1 ? codes_.lineDrawingOn : codes_.lineDrawingOff).size();
  };
  std::string viaAll = all;
  appendColors(viaAll, TermLook{}, to);
  std::string viaNormal = codes_.normal;
  if (to.bold) appendSgr(viaNormal, codes_.bold);
  if (to.blink) appendSgr(viaNormal, codes_.blink);
  if (to.reverse) appendSgr(viaNormal, codes_.reverse);
  appendColors(viaNormal, TermLook{}, to);
  if (viaAll.size() + fixUp(afterAll) >= viaNormal.size() + fixUp(afterNormal)) return false;
  appendSgr(out, all);
  appendColors(out, TermLook{}, to);
  state_.lineDrawing = afterAll;
  state_.current.look = to;
  state_.current.known = true;
  return true;
}

void FrameEncoder::setLook(std::string& out, const TermLook& to, int lineDrawing) {
  TermLook from = state_.current.look;
  const bool dropsAttribute =
      (from.bold && !to.bold) || (from.blink && !to.blink) || (from.reverse && !to.reverse);
  if (!state_.current.known || dropsAttribute) {
    if (codes_.attributes && setAllAttributes(out, to, lineDrawing)) return;
    // Attributes can only be switched off all together, and that takes the colours too.
    appendSgr(out, codes_.normal);
    from = TermLook{};
    if (normalEndsLineDrawing()) state_.lineDrawing = 0;
  }
  if (to.bold && !from.bold) appendSgr(out, codes_.bold);
  if (to.blink && !from.blink) appendSgr(out, codes_.blink);
  if (to.reverse && !from.reverse) appendSgr(out, codes_.reverse);
  appendColors(out, from, to);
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

int FrameEncoder::sizeOfMove(const std::string& s) {
  return sizeOf(s);
}

// The cheapest way from `from` to `to` along a row with the terminal's moves alone.
FrameEncoder::ColumnWay FrameEncoder::findColumnWay(int from, int to) {
  if (from == to) return ColumnWay::of(0, ColumnStep::Stay);
  MoveBytes& m = moveBytes_;
  int best = bytesOf(m.toColumn[to], &FrameEncoder::toColumn, to);
  ColumnStep step = ColumnStep::ToColumn;
  auto take = [&](int bytes, ColumnStep s) {
    if (bytes < best) best = bytes, step = s;
  };
  if (to > from) {
    take(bytesOf(m.right[to - from], &FrameEncoder::right, to - from), ColumnStep::Right);
    take(m.right1 * (to - from), ColumnStep::Rights1);
  } else {
    take(bytesOf(m.left[from - to], &FrameEncoder::left, from - to), ColumnStep::Left);
    take(m.backspace * (from - to), ColumnStep::Backspaces);
  }
  const int cr = m.carriageReturn;
  if (to == 0) {
    take(cr, ColumnStep::Return);
  } else if (cr < best) {
    take(cr + bytesOf(m.right[to], &FrameEncoder::right, to), ColumnStep::ReturnRight);
    take(cr + m.right1 * to, ColumnStep::ReturnRights1);
  }
  return ColumnWay::of(best, step);
}

// The cheapest way along `row` from column `from` to `to`: the terminal's moves, or writing
// cells again.
int FrameEncoder::columnCost(int row, int from, int to, const Screen& wanted, ColumnStep& step) {
  const ColumnWay& way = columnWay(from, to);
  int best = way.bytesAndOne() - 1;
  step = way.step();
  auto take = [&](int bytes, ColumnStep s) {
    if (bytes < best) best = bytes, step = s;
  };
  // Writing cells again takes a byte a cell at least: tried only where that could be shorter.
  if (to > from && to - from < best)
    take(writeThroughBytes(row, from, to, wanted), ColumnStep::WriteThrough);
  const int cr = moveBytes_.carriageReturn;
  if (to > 0 && cr + to < best)
    take(cr + writeThroughBytes(row, 0, to, wanted), ColumnStep::ReturnWriteThrough);
  return best;
}

FrameEncoder::Move FrameEncoder::cheapestMove(int fromRow, int fromColumn, int row, int column,
                                              const Screen& wanted) {
  Move best;
  best.bytes = absoluteBytes(row, column);
  if (fromRow < 0 || fromColumn < 0) return best;
  auto consider = [&](int rowBytes, RowStep rowStep, int startColumn) {
    if (rowBytes >= best.bytes) return;
    ColumnStep step{};
    const int bytes = rowBytes + columnCost(row, startColumn, column, wanted, step);
    if (bytes < best.bytes) best = Move{bytes, false, rowStep, step};
  };
  const int down = row - fromRow;
  MoveBytes& m = moveBytes_;
  if (down == 0) {
    consider(0, RowStep::Stay, fromColumn);
    return best;
  }
  consider(bytesOf(m.toRow[row], &FrameEncoder::toRow, row), RowStep::ToRow, fromColumn);
  if (down > 0)
    consider(m.lineFeed * down, RowStep::LineFeeds, codes_.lineFeedReturns ? 0 : fromColumn);
  else
    consider(m.up * -down, RowStep::Ups, fromColumn);
  return best;
}

void FrameEncoder::moveTo(std::string& out, int row, int column, const Screen& wanted) {
  if (row == state_.row && column == state_.column) return;
  const Move move = cheapestMove(state_.row, state_.column, row, column, wanted);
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
  if (!state_.current.known || !(look == state_.current.look))
    setLook(out, look, glyph.lineDrawing ? 1 : 0);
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
    for (int c = needed.first[r]; c < needed.end[r]; ++c)
      if (needed[r * kScreenColumns + c]) c += putRun(out, wanted, needed, r, c) - 1;
}

// Bytes of the cheapest move from (fromRow, fromColumn) to (row, column), the look in force
// being what it is now.
int FrameEncoder::moveBytes(int fromRow, int fromColumn, int row, int column,
                            const Screen& wanted) {
  if (fromRow == row && fromColumn == column) return 0;
  if (fromColumn >= kScreenColumns) fromRow = fromColumn = -1;
  return cheapestMove(fromRow, fromColumn, row, column, wanted).bytes;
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
    if (!next.empty()) exit = absoluteBytes(next[0].row, next[0].column);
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
    for (int c = needed.first[r]; c < needed.end[r]; ++c) {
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

// The runs in the order given. A repeat or an erase may reach on over later runs of the row (the
// same cell, so of this look): those cells are written already.
void FrameEncoder::writeRuns(std::string& out, const Screen& wanted, const Needed& needed,
                             const std::vector<Run>& runs) {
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

// The runs of one look in a short order where there are few, ending near the next look's runs.
void FrameEncoder::encodeLook(std::string& out, const Screen& wanted, const Needed& needed,
                              std::vector<Run> runs, const std::vector<Run>& next) {
  if (runs.size() > 1 && runs.size() <= kSearchedRuns)
    runs = shortOrder(std::move(runs), next.size() <= kSearchedRuns ? next : std::vector<Run>{},
                      wanted);
  writeRuns(out, wanted, needed, runs);
}

namespace {

// Looks of at most this many runs have every order of them weighed, and with it every way on from
// each run that can end it to the next look's: the runs of a card's frame, eight.
constexpr int kExactRuns = 8;
constexpr std::int16_t kUnreached = 0x3FFF;  // two of them still fit in an int16_t

// Eight byte counts side by side, for the compiler to add and compare at once.
typedef std::int16_t Lanes __attribute__((vector_size(kExactRuns * sizeof(std::int16_t))));

std::int16_t clamped(int bytes) {
  return static_cast<std::int16_t>(std::min<int>(bytes, kUnreached));
}

}  // namespace

// What a look's order search takes: its runs' count, the bytes of the ways into each run (from
// where the look before could end) and from each run's end to each other run's start.
struct OrderMoves {
  int runs = 0;
  std::array<std::int16_t, kExactRuns * kExactRuns> step;  // [from * kExactRuns + to]
  std::array<std::int16_t, kExactRuns> entry;              // to each run's start
  bool operator==(const OrderMoves&) const = default;
};

// Every order of one look's runs: for each set of runs done (a bit each), the fewest bytes of moves
// from where the previous look could end, through the set in some order, on to each run not in it.
struct OrderTour {
  OrderMoves moves;
  std::array<Lanes, 1 << kExactRuns> on;  // [done][next]
  unsigned used = 0;                      // the chain that used it last
  unsigned full() const { return (1u << moves.runs) - 1; }
  // The fewest bytes to have written the runs of `done`, run `last` the last of them.
  std::int16_t ending(unsigned done, unsigned last) const {
    return done == 1u << last ? moves.entry[last] : on[done ^ 1u << last][last];
  }
};

// One look of a chain: its moves, the search that has them, and what the chain takes from it.
struct OrderLook {
  OrderMoves moves;
  std::size_t tour = 0;
  std::array<std::int8_t, kExactRuns> cameFrom{};  // the previous look's last run
  std::array<std::int8_t, kExactRuns> order{};     // the runs as written
};

namespace {

// Searches kept for later frames: a cursor move weighs two looks (the frame it leaves and the one it
// enters), and going back and forth or along the hand weighs the same frames again, with the same
// bytes of moves. A look of fewer than kKeptRuns runs costs little more to search than to look for.
constexpr std::size_t kKeptTours = 8;
constexpr int kKeptRuns = 6;

}  // namespace

// The order search's tables, kept from frame to frame so that a frame allocates nothing for them:
// the chain under way and the searches, each found again by its moves.
struct OrderSearch {
  std::vector<OrderLook> chain;
  std::vector<OrderTour> tours = std::vector<OrderTour>(kKeptTours);
  unsigned chains = 0;  // chains weighed so far, the one under way among them
};

namespace {

// Fills tour.on, the sets in order: a set's ways on come from its own runs' endings, which come
// from the smaller sets before it.
void searchOrders(OrderTour& tour) {
  const unsigned full = tour.full();
  Lanes* on = tour.on.data();
  std::array<Lanes, kExactRuns> steps;
  std::memcpy(steps.data(), tour.moves.step.data(), sizeof steps);
  const Lanes unreached = Lanes{} + kUnreached;
  for (int i = 0; i < tour.moves.runs; ++i) {
    const Lanes way = steps[i] + tour.moves.entry[i];
    on[1u << i] = way < unreached ? way : unreached;
  }
  for (unsigned done = 3; done < full; ++done) {
    if ((done & (done - 1)) == 0) continue;
    Lanes best = unreached;
    for (unsigned rest = done; rest != 0; rest &= rest - 1) {
      const unsigned j = static_cast<unsigned>(__builtin_ctz(rest));
      const Lanes way = steps[j] + on[done ^ 1u << j][j];
      best = way < best ? way : best;
    }
    on[done] = best < unreached ? best : unreached;
  }
}

// The search of a look's moves: one kept with the same moves, or a new one in the tour the
// longest unused (and by no look of this chain).
std::size_t searchOrKeep(OrderSearch& search, const OrderMoves& moves) {
  std::vector<OrderTour>& tours = search.tours;
  std::size_t oldest = tours.size();
  for (std::size_t k = 0; k < tours.size(); ++k) {
    OrderTour& tour = tours[k];
    if (moves.runs >= kKeptRuns && tour.moves == moves) {
      tour.used = search.chains;
      return k;
    }
    if (tour.used != search.chains && (oldest == tours.size() || tour.used < tours[oldest].used))
      oldest = k;
  }
  if (oldest == tours.size()) tours.emplace_back();
  OrderTour& tour = tours[oldest];
  tour.moves = moves;
  tour.used = search.chains;
  searchOrders(tour);
  return oldest;
}

// look.order: the order of the runs that ends with run `last` in the fewest bytes.
void orderEndingWith(OrderLook& look, const OrderTour& tour, unsigned last) {
  unsigned done = tour.full(), i = last;
  for (int k = tour.moves.runs; k-- > 0;) {
    look.order[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(i);
    const unsigned before = done ^ (1u << i);
    if (before == 0) break;
    const std::int16_t bytes = tour.ending(done, i);
    unsigned j = 0;
    while (!((before >> j & 1) &&
             static_cast<std::int16_t>(tour.ending(before, j) +
                                       tour.moves.step[j * kExactRuns + i]) == bytes))
      ++j;
    done = before;
    i = j;
  }
}

// Each look's order, from the last look's best end back to the first look's start.
void bestOrders(OrderSearch& search, std::size_t count) {
  const OrderTour& lastTour = search.tours[search.chain[count - 1].tour];
  unsigned last = 0;
  for (int i = 1; i < lastTour.moves.runs; ++i)
    if (lastTour.ending(lastTour.full(), static_cast<unsigned>(i)) <
        lastTour.ending(lastTour.full(), last))
      last = static_cast<unsigned>(i);
  for (std::size_t g = count; g-- > 0;) {
    OrderLook& look = search.chain[g];
    orderEndingWith(look, search.tours[look.tour], last);
    last = static_cast<unsigned>(look.cameFrom[static_cast<std::size_t>(look.order[0])]);
  }
}

}  // namespace

FrameEncoder::~FrameEncoder() = default;

// While the moves are weighed the cursor is put at each run's end in turn, in the look it is
// written in (moves may write cells again in it) and with the character set its last cell
// leaves.
void FrameEncoder::standAfter(const Run& run, const Screen& wanted) {
  const Cell& cell = wanted.at(run.row + 1, run.column + run.length);
  state_.current.look = lookOf(cell);
  state_.current.known = true;
  state_.lineDrawing = glyphs_[cell.ch].lineDrawing ? 1 : 0;
}

// The bytes of the ways into a look's runs: from the cursor for the first look of a chain, else
// from each run of the look before, on the fewest bytes to have written that look.
void FrameEncoder::weighEntries(OrderLook& look, const OrderTour* before,
                                const std::vector<Run>* previous, const std::vector<Run>& runs,
                                const Screen& wanted, const State& start) {
  std::array<std::int16_t, kExactRuns>& entry = look.moves.entry;
  const int n = static_cast<int>(runs.size());
  look.moves.runs = n;
  entry.fill(kUnreached);
  if (before == nullptr) {
    for (int i = 0; i < n; ++i) {
      const Run& to = runs[static_cast<std::size_t>(i)];
      entry[i] = clamped(moveBytes(start.row, start.column, to.row, to.column, wanted));
    }
  } else {
    for (int j = 0; j < before->moves.runs; ++j) {
      const Run& from = (*previous)[static_cast<std::size_t>(j)];
      standAfter(from, wanted);
      const int done = before->ending(before->full(), static_cast<unsigned>(j));
      for (int i = 0; i < n; ++i) {
        const Run& to = runs[static_cast<std::size_t>(i)];
        const int bytes =
            done + moveBytes(from.row, from.column + from.length, to.row, to.column, wanted);
        if (bytes < entry[i]) entry[i] = clamped(bytes), look.cameFrom[i] = static_cast<std::int8_t>(j);
      }
    }
  }
  // Only the differences between the entries count: the bytes before are the same for all.
  const std::int16_t least = *std::min_element(entry.begin(), entry.begin() + n);
  for (int i = 0; i < n; ++i) entry[i] = static_cast<std::int16_t>(entry[i] - least);
}

// The bytes of the moves from each run's end to each other run's start.
void FrameEncoder::weighSteps(OrderMoves& moves, const std::vector<Run>& runs, const Screen& wanted) {
  moves.step.fill(kUnreached);
  for (int j = 0; j < moves.runs; ++j) {
    const Run& from = runs[static_cast<std::size_t>(j)];
    standAfter(from, wanted);
    for (int i = 0; i < moves.runs; ++i) {
      const Run& to = runs[static_cast<std::size_t>(i)];
      if (i != j)
        moves.step[static_cast<std::size_t>(j) * kExactRuns + i] =
            clamped(moveBytes(from.row, from.column + from.length, to.row, to.column, wanted));
    }
  }
}

// Looks first to end - 1 (each of at most kExactRuns runs), one after another, their runs in the
// order whose moves take the fewest bytes of all, counted across from each look to the next: a
// look may best end far from the next look's runs when the next one's order is shorter from
// there.
void FrameEncoder::encodeChain(std::string& out, const Screen& wanted, const Needed& needed,
                               std::vector<std::vector<Run>>& looks, std::size_t first,
                               std::size_t end) {
  const State start = state_;
  if (!search_) search_ = std::make_unique<OrderSearch>();
  OrderSearch& search = *search_;
  ++search.chains;
  const std::size_t count = end - first;
  if (search.chain.size() < count) search.chain.resize(count);
  for (std::size_t g = 0; g < count; ++g) {
    OrderLook& look = search.chain[g];
    weighEntries(look, g ? &search.tours[search.chain[g - 1].tour] : nullptr,
                 g ? &looks[first + g - 1] : nullptr, looks[first + g], wanted, start);
    weighSteps(look.moves, looks[first + g], wanted);
    look.tour = searchOrKeep(search, look.moves);
  }
  state_ = start;
  bestOrders(search, count);
  for (std::size_t g = 0; g < count; ++g) {
    ordered_.clear();
    for (int k = 0; k < search.chain[g].moves.runs; ++k)
      ordered_.push_back(looks[first + g][static_cast<std::size_t>(search.chain[g].order[k])]);
    writeRuns(out, wanted, needed, ordered_);
  }
}

// Fewer bytes than any move from (fromRow, fromColumn) to (row, column) can take: cells written
// again are counted at a byte each, whatever their look.
int FrameEncoder::leastMoveBytes(int fromRow, int fromColumn, int row, int column) {
  if (fromRow == row && fromColumn == column) return 0;
  const int best = absoluteBytes(row, column);
  if (fromRow < 0 || fromColumn < 0 || fromColumn >= kScreenColumns) return best;
  const MoveBytes& m = moveBytes_;
  auto along = [&](int from) {
    int bytes = columnWay(from, column).bytesAndOne() - 1;
    if (column > from && column - from <= kLongestWriteThrough) bytes = std::min(bytes, column - from);
    if (column > 0 && column <= kLongestWriteThrough)
      bytes = std::min(bytes, m.carriageReturn + column);
    return bytes;
  };
  const int down = row - fromRow;
  if (down == 0) return std::min(best, along(fromColumn));
  const int toRowBytes = bytesOf(moveBytes_.toRow[row], &FrameEncoder::toRow, row);
  int bytes = std::min(best, toRowBytes + along(fromColumn));
  if (down > 0)
    bytes = std::min(bytes, m.lineFeed * down + along(codes_.lineFeedReturns ? 0 : fromColumn));
  else
    bytes = std::min(bytes, m.up * -down + along(fromColumn));
  return bytes;
}

// Fewer bytes than the needed cells row by row can take: their characters (but those a repeat or
// an erase could make), each move at its least, and every change of look as setLook makes it.
int FrameEncoder::rowsAtLeast(const Screen& wanted, const Needed& needed) {
  const State start = state_;
  int bytes = 0;
  // Where the cursor stands after the last cell, as if it stood after a cell before it.
  int lastRow = state_.row, lastColumn = state_.column - 1;
  // After a run an erase could make, the cursor may stand anywhere in it: a byte for the move on.
  bool afterRun = false;
  std::string changes;
  for (int r = 0; r < rows_; ++r)
    for (int c = needed.first[r]; c < needed.end[r]; ++c) {
      if (!needed[r * kScreenColumns + c]) continue;
      const Cell& cell = wanted.at(r + 1, c + 1);
      const TermGlyph& glyph = glyphs_[cell.ch];
      const bool sameAsBefore = c > 0 && wanted.at(r + 1, c) == cell;
      const bool madeByRun = sameAsBefore && ((codes_.repeat && glyph.text.size() == 1) ||
                                              (codes_.erase && blank_[cell.ch]));
      if (!madeByRun) bytes += static_cast<int>(glyph.text.size());
      if ((r != lastRow || c != lastColumn + 1) && !madeByRun)
        bytes += afterRun ? 1 : leastMoveBytes(lastRow, lastColumn + 1, r, c);
      afterRun = madeByRun;
      const TermLook& look = lookOf(cell);
      if (!state_.current.known || !(look == state_.current.look)) setLook(changes, look);
      lastRow = r, lastColumn = c;
    }
  state_ = start;
  return bytes + static_cast<int>(changes.size());
}

// The needed cells row by row, or one look after another (so that two cards whose frames trade
// colours do not switch colours on every row) in a short order, whichever takes fewer bytes; the
// rows are tried only where they could take fewer. A whole screen (`whole`) goes look by look
// without trying the rows: with its many looks side by side on a row, the rows took more bytes in
// every repaint measured (57 of 57 over a run of bench/term_bench.py), and trying them took half
// the repaint's instructions.
std::string FrameEncoder::cheapest(const Screen& wanted, const Needed& needed, bool whole) {
  const State start = state_;
  std::vector<int> order;
  std::vector<std::vector<Run>> runs = runsOf(wanted, needed, order);
  std::string byLooks;
  if (order.empty()) return byLooks;
  // The look in force first: it needs no change.
  for (std::size_t k = 0; k < order.size() && start.current.known; ++k)
    if (looks_[order[k]] == start.current.look) {
      std::rotate(runs.begin(), runs.begin() + static_cast<long>(k),
                  runs.begin() + static_cast<long>(k) + 1);
      break;
    }
  runs.emplace_back();
  for (std::size_t k = 0; k + 1 < runs.size();) {
    std::size_t end = k;
    while (!whole && end + 1 < runs.size() && runs[end].size() <= kExactRuns) ++end;
    if (end > k) {
      encodeChain(byLooks, wanted, needed, runs, k, end);
      k = end;
      continue;
    }
    encodeLook(byLooks, wanted, needed, std::move(runs[k]), runs[k + 1]);
    ++k;
  }
  if (whole) return byLooks;
  const State afterLooks = state_;
  state_ = start;
  if (byLooks.size() < static_cast<std::size_t>(rowsAtLeast(wanted, needed))) {
    state_ = afterLooks;
    return byLooks;
  }
  std::string byRows;
  encodeCells(byRows, wanted, needed);
  if (byLooks.size() < byRows.size()) {
    state_ = afterLooks;
    return byLooks;
  }
  return byRows;
}

std::string FrameEncoder::update(const Screen& shown, const Screen& wanted) {
  Needed needed;
  for (int r = 0; r < rows_; ++r) {
    // Most rows are the same: compared whole first.
    if (std::memcmp(&wanted.at(r + 1, 1), &shown.at(r + 1, 1), sizeof(Cell) * kScreenColumns) == 0)
      continue;
    for (int c = 0; c < kScreenColumns; c += kCellsCompared) {
      // Eight cells at a time first: a changed row has most of its cells the same.
      const Cell* now = &wanted.at(r + 1, c + 1);
      const Cell* before = &shown.at(r + 1, c + 1);
      if (std::memcmp(now, before, sizeof(Cell) * kCellsCompared) == 0) continue;
      for (int k = 0; k < kCellsCompared; ++k) needed.set(r, c + k, !(now[k] == before[k]));
    }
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
