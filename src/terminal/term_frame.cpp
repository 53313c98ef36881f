#include "terminal/term_frame.hpp"

#include <algorithm>
#include <utility>

namespace telva::term {

namespace {

// Unchanged cells written over rather than skipped: at most this many in a row.
constexpr int kLongestWriteThrough = 6;

// The parameters of an SGR sequence ("\e[1;31m" gives "1;31"), or false when `s` is not one
// with at least one number.
bool sgrParameters(const std::string& s, std::size_t from, std::string& params) {
  if (s.size() < from + 4 || s[from] != '\033' || s[from + 1] != '[' || s.back() != 'm')
    return false;
  params = s.substr(from + 2, s.size() - from - 3);
  return !params.empty() && std::all_of(params.begin(), params.end(),
                                        [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

}  // namespace

void appendSgr(std::string& out, const std::string& sgr) {
  std::string added;
  std::string before;
  const std::size_t start = out.rfind("\033[");
  if (start != std::string::npos && sgrParameters(sgr, 0, added) &&
      sgrParameters(out, start, before)) {
    out.resize(out.size() - 1);
    out += ';';
    out += added;
    out += 'm';
    return;
  }
  out += sgr;
}

FrameEncoder::FrameEncoder(TermCodes codes, std::array<TermGlyph, 256> glyphs,
                           std::function<TermLook(int fg, int bg)> lookOf)
    : codes_(std::move(codes)), glyphs_(std::move(glyphs)) {
  looks_.resize(kCellForegrounds * kCellBackgrounds);
  for (int fg = 0; fg < kCellForegrounds; ++fg)
    for (int bg = 0; bg < kCellBackgrounds; ++bg)
      looks_[fg * kCellBackgrounds + bg] = lookOf(fg, bg);
  moves_.reserve(kScreenRows * kScreenColumns);
  for (int r = 0; r < kScreenRows; ++r)
    for (int c = 0; c < kScreenColumns; ++c) moves_.push_back(codes_.moveTo(r, c));
}

const TermLook& FrameEncoder::lookOf(const Cell& cell) const {
  return looks_[(cell.fg % kCellForegrounds) * kCellBackgrounds + cell.bg % kCellBackgrounds];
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
  if (to.fg >= 0 && to.fg != from.fg) appendSgr(out, codes_.foreground(to.fg));
  if (to.bg >= 0 && to.bg != from.bg) appendSgr(out, codes_.background(to.bg));
  state_.current.look = to;
  state_.current.known = true;
}

void FrameEncoder::setLineDrawing(std::string& out, bool on) {
  if (state_.lineDrawing == (on ? 1 : 0)) return;
  out += on ? codes_.lineDrawingOn : codes_.lineDrawingOff;
  state_.lineDrawing = on ? 1 : 0;
}

void FrameEncoder::moveTo(std::string& out, int row, int column, const Screen& wanted) {
  if (row == state_.row && column == state_.column) return;
  const std::string* best = &moves_[row * kScreenColumns + column];
  std::string other;
  if (row == state_.row && state_.column >= 0) {
    if (column > state_.column && column - state_.column <= kLongestWriteThrough) {
      // Writing the cells in between again may be shorter than any move, when they need no other
      // colours or character set than the ones in force.
      std::string through;
      bool fits = true;
      for (int c = state_.column; c < column && fits; ++c) {
        const Cell& cell = wanted.at(row + 1, c + 1);
        const TermGlyph& glyph = glyphs_[cell.ch];
        fits = state_.current.known && lookOf(cell) == state_.current.look &&
               (state_.lineDrawing == (glyph.lineDrawing ? 1 : 0));
        through += glyph.text;
      }
      if (fits && through.size() < best->size()) std::swap(other, through), best = &other;
    }
    if (codes_.toColumn) {
      std::string s = codes_.toColumn(column);
      if (!s.empty() && s.size() < best->size()) other = std::move(s), best = &other;
    }
    if (codes_.right && column > state_.column) {
      std::string s = codes_.right(column - state_.column);
      if (!s.empty() && s.size() < best->size()) other = std::move(s), best = &other;
    }
  }
  out += *best;
  state_.row = row;
  state_.column = column;
}

bool FrameEncoder::normalEndsLineDrawing() const {
  return !codes_.lineDrawingOff.empty() &&
         codes_.normal.find(codes_.lineDrawingOff) != std::string::npos;
}

void FrameEncoder::put(std::string& out, const Cell& cell) {
  const TermGlyph& glyph = glyphs_[cell.ch];
  setLook(out, lookOf(cell));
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
  int length = 1;
  if (codes_.repeat || codes_.erase) {
    // Cells not needed inside the run are the same already: writing them again does no harm.
    for (int c = column + 1; c < kScreenColumns && wanted.at(row + 1, c + 1) == cell; ++c)
      if (needed(row, c)) length = c - column + 1;
  }
  const TermGlyph& glyph = glyphs_[cell.ch];
  const TermLook& look = lookOf(cell);
  moveTo(out, row, column, wanted);
  if (length > 1 && codes_.erase && glyph.text == " " && !look.reverse &&
      (codes_.clearUsesBackground || look.bg < 0)) {
    // The cursor stays where the erase began, and a move on costs about a short sequence.
    const std::string erase = codes_.erase(length);
    if (!erase.empty() && erase.size() + 4 < static_cast<std::size_t>(length)) {
      setLook(out, look);
      out += erase;
      return length;
    }
  }
  put(out, cell);
  // A repeat takes one byte's character: terminals differ on anything longer (tmux drops it).
  if (length > 1 && codes_.repeat && glyph.text.size() == 1) {
    const std::string repeat = codes_.repeat(length - 1);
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
    for (int c = 0; c < kScreenColumns; ++c)
      if (needed(r, c)) c += putRun(out, wanted, needed, r, c) - 1;
}

// The needed cells row by row, or one look after another (so that two cards whose frames trade
// colours do not switch colours on every row), whichever takes fewer bytes.
std::string FrameEncoder::cheapest(const Screen& wanted, const Needed& needed) {
  const State start = state_;
  std::string byRows;
  encodeCells(byRows, wanted, needed);
  const State afterRows = state_;

  std::vector<TermLook> order;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < kScreenColumns; ++c) {
      if (!needed(r, c)) continue;
      const TermLook& look = lookOf(wanted.at(r + 1, c + 1));
      if (std::find(order.begin(), order.end(), look) == order.end()) order.push_back(look);
    }
  if (order.size() < 2) return byRows;
  // The look in force first: it needs no change.
  if (const auto now = std::find(order.begin(), order.end(), start.current.look);
      start.current.known && now != order.end())
    std::rotate(order.begin(), now, now + 1);
  state_ = start;
  std::string byLooks;
  for (const TermLook& look : order) {
    encodeCells(byLooks, wanted, [&](int r, int c) {
      return needed(r, c) && lookOf(wanted.at(r + 1, c + 1)) == look;
    });
  }
  if (byLooks.size() < byRows.size()) return byLooks;
  state_ = afterRows;
  return byRows;
}

std::string FrameEncoder::update(const Screen& shown, const Screen& wanted) {
  return cheapest(
      wanted, [&](int r, int c) { return !(wanted.at(r + 1, c + 1) == shown.at(r + 1, c + 1)); });
}

std::string FrameEncoder::repaint(const Screen& wanted) {
  // Clear in the look most blank cells have, where the terminal clears in the current colours.
  std::vector<int> blanks(looks_.size(), 0);
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = wanted.at(r, c);
      if (glyphs_[cell.ch].text == " ")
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
  out += cheapest(wanted, [&](int r, int c) {
    const Cell& cell = wanted.at(r + 1, c + 1);
    const TermLook& look = lookOf(cell);
    const bool blank = glyphs_[cell.ch].text == " ";
    return !(blank && look.bg == cleared.bg && look.reverse == cleared.reverse);
  });
  return out;
}

void FrameEncoder::showRows(int rows) {
  rows_ = std::clamp(rows, 1, kScreenRows);
}

std::string FrameEncoder::cursorTo(int row, int column) const {
  row = std::clamp(row, 0, rows_ - 1);
  column = std::clamp(column, 0, kScreenColumns - 1);
  return moves_[row * kScreenColumns + column];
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
