/*
 * Turns screens into the shortest terminal output it can find. update() sends the cells that
 * differ from what is shown, while repaint() clears first and then sends what the clear did not
 * already draw. Both go through moveTo() and put(), which compare each step with the remembered
 * cursor, look and character set and emit only the changes. That memory carries over from call to
 * call, so the output has to reach the terminal complete and in order; release() forgets it.
 */
#include "console/term_frame.hpp"

#include <algorithm>
#include <utility>

namespace telva::term {

namespace {

constexpr int kBackgrounds = 8;
constexpr int kForegrounds = 32;
// Unchanged cells written over rather than skipped: at most this many in a row.
constexpr int kLongestWriteThrough = 6;

// The parameters of an SGR sequence ("\e[1;31m" gives "1;31"), or false when `s` is not one
// with at least one number.
bool sgrParameters(const std::string& s, std::size_t from, std::string& params) {
  // Four characters is the shortest form, escape, bracket, one digit and m. The parameters are
  // what is left without the first two characters and the last one.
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
  // Merges only when the last sequence reaches to the very end of the output, since any text after
  // it would fail the digit test. Bold followed by colour 31 becomes "\e[1;31m", which saves three
  // bytes; the order is kept, so a reset still comes before what follows it.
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
  // Looks and moves are worked out once here. A look sits at fg * 8 + bg, so foreground 12 on
  // background 1 is entry 97 of 256; a move sits at row * 80 + column, both 0-based.
  looks_.resize(kForegrounds * kBackgrounds);
  for (int fg = 0; fg < kForegrounds; ++fg)
    for (int bg = 0; bg < kBackgrounds; ++bg) looks_[fg * kBackgrounds + bg] = lookOf(fg, bg);
  moves_.reserve(kScreenRows * kScreenColumns);
  for (int r = 0; r < kScreenRows; ++r)
    for (int c = 0; c < kScreenColumns; ++c) moves_.push_back(codes_.moveTo(r, c));
}

const TermLook& FrameEncoder::lookOf(const Cell& cell) const {
  // The remainders keep the index inside the table whatever bytes the cell holds: foreground 40 is
  // looked up as 8.
  return looks_[(cell.fg % kForegrounds) * kBackgrounds + cell.bg % kBackgrounds];
}

void FrameEncoder::setLook(std::string& out, const TermLook& to) {
  TermLook from = current_.look;
  const bool dropsAttribute =
      (from.bold && !to.bold) || (from.blink && !to.blink) || (from.reverse && !to.reverse);
  if (!current_.known || dropsAttribute) {
    // Attributes can only be switched off all together, and that takes the colours too.
    appendSgr(out, codes_.normal);
    // After the reset the comparison starts from a default look, so attributes and colours still
    // wanted are sent again below.
    from = TermLook{};
    if (normalEndsLineDrawing()) lineDrawing_ = 0;
  }
  if (to.bold && !from.bold) appendSgr(out, codes_.bold);
  if (to.blink && !from.blink) appendSgr(out, codes_.blink);
  if (to.reverse && !from.reverse) appendSgr(out, codes_.reverse);
  // The default code drops both colours at once. Going from 3 on 4 to default on 4, both are
  // marked as gone and background 4 is then sent again.
  if ((to.fg < 0 && from.fg >= 0) || (to.bg < 0 && from.bg >= 0)) {
    appendSgr(out, codes_.defaultColors);
    from.fg = -1;
    from.bg = -1;
  }
  if (to.fg >= 0 && to.fg != from.fg) appendSgr(out, codes_.foreground(to.fg));
  if (to.bg >= 0 && to.bg != from.bg) appendSgr(out, codes_.background(to.bg));
  current_.look = to;
  current_.known = true;
}

void FrameEncoder::setLineDrawing(std::string& out, bool on) {
  // lineDrawing_ is 1 for on, 0 for off and -1 for unknown; unknown equals neither, so the code is
  // then sent.
  if (lineDrawing_ == (on ? 1 : 0)) return;
  out += on ? codes_.lineDrawingOn : codes_.lineDrawingOff;
  lineDrawing_ = on ? 1 : 0;
}

void FrameEncoder::moveTo(std::string& out, int row, int column, const Screen& wanted) {
  if (row == row_ && column == column_) return;
  const std::string* best = &moves_[row * kScreenColumns + column];
  std::string other;
  // The shorter ways only work within a row, from a known column. Each replaces the best so far
  // only when it has strictly fewer bytes, so the absolute move wins a tie.
  if (row == row_ && column_ >= 0) {
    if (column > column_ && column - column_ <= kLongestWriteThrough) {
      // Writing the cells in between again may be shorter than any move, when they need no other
      // colours or character set than the ones in force.
      std::string through;
      bool fits = true;
      for (int c = column_; c < column && fits; ++c) {
        const Cell& cell = wanted.at(row + 1, c + 1);
        const TermGlyph& glyph = glyphs_[cell.ch];
        fits = current_.known && lookOf(cell) == current_.look &&
               (lineDrawing_ == (glyph.lineDrawing ? 1 : 0));
        through += glyph.text;
      }
      // Sizes are bytes, not cells: three skipped ASCII cells cost 3, while glyphs encoded in
      // several bytes cost more and may lose to a move.
      if (fits && through.size() < best->size()) std::swap(other, through), best = &other;
    }
    if (codes_.toColumn) {
      std::string s = codes_.toColumn(column);
      if (!s.empty() && s.size() < best->size()) other = std::move(s), best = &other;
    }
    if (codes_.right && column > column_) {
      std::string s = codes_.right(column - column_);
      if (!s.empty() && s.size() < best->size()) other = std::move(s), best = &other;
    }
  }
  out += *best;
  row_ = row;
  column_ = column;
}

bool FrameEncoder::normalEndsLineDrawing() const {
  // An empty off code would be found in any string, hence the test for empty first.
  return !codes_.lineDrawingOff.empty() &&
         codes_.normal.find(codes_.lineDrawingOff) != std::string::npos;
}

void FrameEncoder::put(std::string& out, const Cell& cell) {
  const TermGlyph& glyph = glyphs_[cell.ch];
  // The look goes first because its reset may also end line drawing; in the other order the
  // character set just chosen could be lost.
  setLook(out, lookOf(cell));
  setLineDrawing(out, glyph.lineDrawing);
  out += glyph.text;
  ++column_;
  // At the right margin terminals differ in where the cursor goes next.
  if (column_ >= kScreenColumns) row_ = column_ = -1;
}

std::string FrameEncoder::update(const Screen& shown, const Screen& wanted) {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& cell = wanted.at(r + 1, c + 1);
      // Skipped cells keep what the terminal already has, so `shown` must be what was really sent
      // before.
      if (cell == shown.at(r + 1, c + 1)) continue;
      moveTo(out, r, c, wanted);
      put(out, cell);
    }
  }
  return out;
}

std::string FrameEncoder::repaint(const Screen& wanted) {
  // Clear in the look most blank cells have, where the terminal clears in the current colours.
  std::vector<int> blanks(looks_.size(), 0);
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = wanted.at(r, c);
      if (glyphs_[cell.ch].text == " ")
        ++blanks[(cell.fg % kForegrounds) * kBackgrounds + cell.bg % kBackgrounds];
    }
  std::string out;
  // Where clearing ignores the current colours, this stays the default look, and blanks with
  // another background or reverse state are written cell by cell.
  TermLook cleared;
  if (codes_.clearUsesBackground) {
    const auto most = std::max_element(blanks.begin(), blanks.end()) - blanks.begin();
    cleared = looks_[static_cast<std::size_t>(most)];
    // Only the background and reverse video show on a blank.
    cleared.bold = cleared.blink = false;
  }
  // Forces a full reset before the clear, whatever look was in force.
  current_.known = false;
  setLook(out, cleared);
  out += codes_.clear;
  // The clear leaves the cursor at the top left, so a first cell there needs no move.
  row_ = column_ = 0;
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& cell = wanted.at(r + 1, c + 1);
      const TermLook& look = lookOf(cell);
      const bool blank = glyphs_[cell.ch].text == " ";
      if (blank && look.bg == cleared.bg && look.reverse == cleared.reverse) continue;
      moveTo(out, r, c, wanted);
      put(out, cell);
    }
  }
  return out;
}

void FrameEncoder::showRows(int rows) {
  rows_ = std::clamp(rows, 1, kScreenRows);
}

std::string FrameEncoder::cursorTo(int row, int column) const {
  // With 24 rows shown, row 24 is held to 23, the last visible one.
  row = std::clamp(row, 0, rows_ - 1);
  column = std::clamp(column, 0, kScreenColumns - 1);
  return moves_[row * kScreenColumns + column];
}

std::string FrameEncoder::release() {
  std::string out = codes_.normal;
  if (!normalEndsLineDrawing()) out += codes_.lineDrawingOff;
  // Nothing is taken for granted after this: the next cell written sends its look, character set
  // and position in full.
  current_.known = false;
  lineDrawing_ = -1;
  row_ = column_ = -1;
  return out;
}

}  // namespace telva::term
