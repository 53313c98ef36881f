// The terminal back end's output: the screen model in the terminal's colours and glyphs, sent by
// the frame encoder or drawn by ncurses, fitted to a window of 24 rows, and the notice for a
// window that is too small.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cwchar>
#include <optional>

#include "terminal/ncurses_backend_impl.hpp"

namespace telva {

namespace {

chtype lineGlyphChar(term::LineGlyph glyph, char ascii) {
  using term::LineGlyph;
  switch (glyph) {
    case LineGlyph::VLine:
      return ACS_VLINE;
    case LineGlyph::HLine:
      return ACS_HLINE;
    case LineGlyph::ULCorner:
      return ACS_ULCORNER;
    case LineGlyph::URCorner:
      return ACS_URCORNER;
    case LineGlyph::LLCorner:
      return ACS_LLCORNER;
    case LineGlyph::LRCorner:
      return ACS_LRCORNER;
    case LineGlyph::LTee:
      return ACS_LTEE;
    case LineGlyph::RTee:
      return ACS_RTEE;
    case LineGlyph::TTee:
      return ACS_TTEE;
    case LineGlyph::BTee:
      return ACS_BTEE;
    case LineGlyph::Plus:
      return ACS_PLUS;
    case LineGlyph::Block:
      return ACS_BLOCK;
    case LineGlyph::Checker:
      return ACS_CKBOARD;
    case LineGlyph::UArrow:
      return ACS_UARROW;
    case LineGlyph::DArrow:
      return ACS_DARROW;
    case LineGlyph::LArrow:
      return ACS_LARROW;
    case LineGlyph::RArrow:
      return ACS_RARROW;
    case LineGlyph::Diamond:
      return ACS_DIAMOND;
    case LineGlyph::Bullet:
      return ACS_BULLET;
    case LineGlyph::Degree:
      return ACS_DEGREE;
    case LineGlyph::PlusMinus:
      return ACS_PLMINUS;
    case LineGlyph::LessEqual:
      return ACS_LEQUAL;
    case LineGlyph::GreaterEqual:
      return ACS_GEQUAL;
    case LineGlyph::Pi:
      return ACS_PI;
    case LineGlyph::Sterling:
      return ACS_STERLING;
    case LineGlyph::None:
      break;
  }
  return static_cast<unsigned char>(ascii);
}

}  // namespace

void TerminalBackend::Impl::setUpGlyphs() {
  for (int pc = 0; pc < 256; ++pc) {
    const auto code = static_cast<std::uint8_t>(pc);
    const term::NarrowGlyph narrow = term::narrowGlyph(code);
    narrowGlyph[pc] = lineGlyphChar(narrow.line, narrow.ascii);
    auto wide = static_cast<wchar_t>(term::cp437ToUnicode(code));
    // A character the locale cannot show in one column would shift the rest of the row.
    if (wcwidth(wide) != 1) wide = static_cast<wchar_t>(narrow.ascii);
    wideGlyph[pc] = wide;
  }
}

void TerminalBackend::Impl::setUpColors() {
  const bool colours =
      !term::noColorAsked(std::getenv("NO_COLOR")) && has_colors() && start_color() == OK;
  colorPlan = term::colorPlanFor(colours, colours ? COLORS : 0, colours ? COLOR_PAIRS : 0);
  switch (colorPlan.depth) {
    case term::ColorDepth::Sixteen:
      traits.colors = 16;
      break;
    case term::ColorDepth::Eight:
      traits.colors = 8;
      break;
    case term::ColorDepth::Mono:
      traits.colors = 0;
      break;
  }
}

// The plan's colour pairs, for ncurses to draw with; the frame encoder writes colours itself.
void TerminalBackend::Impl::setUpPairs() {
  for (const term::PairColors& pair : term::colorPairs(colorPlan)) {
    init_pair(static_cast<short>(pair.number), static_cast<short>(pair.fg),
              static_cast<short>(pair.bg));
  }
}

void TerminalBackend::Impl::drawCell(int row, int column, const Cell& cell) {
  const term::CellLook look = term::cellLook(cell.fg % 32, cell.bg % 8, colorPlan);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  if (traits.unicode) {
    const wchar_t text[2] = {wideGlyph[cell.ch], L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, attributes, static_cast<short>(look.pair), nullptr);
    mvadd_wch(row - 1, column - 1, &glyph);  // ERR in the last cell only means "no room to advance"
  } else {
    mvaddch(row - 1, column - 1, narrowGlyph[cell.ch] | attributes | COLOR_PAIR(look.pair));
  }
}

void TerminalBackend::Impl::flush() {
  if (tooSmall) return;
  std::optional<Screen> fitted;  // made only for a window of 24 rows
  const Screen* view = &wanted;
  if (windowRows < kScreenRows) {
    // A new row is left out only when the one left out gets something to show.
    const int hide = term::rowToHide(wanted, hiddenRow);
    if (hide != hiddenRow) {
      hiddenRow = hide;
      repaintAll = true;
    }
    fitted = term::withoutRow(wanted, hiddenRow);
    view = &*fitted;
  }
  if (!repaintAll && *view == shown) return;
  if (encoder) {
    writeToTerminal(repaintAll ? encoder->repaint(*view) : encoder->update(shown, *view));
  } else {
    for (int r = 1; r <= windowRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        const Cell& cell = view->at(r, c);
        if (repaintAll || !(cell == shown.at(r, c))) drawCell(r, c, cell);
      }
    }
    refresh();
  }
  shown = *view;
  repaintAll = false;
}

// Every cell anew, whatever the terminal shows now (someone else may have written on it).
void TerminalBackend::Impl::repaint() {
  if (tooSmall) {
    clearok(curscr, TRUE);
    showTooSmall();
    return;
  }
  repaintAll = true;
  if (encoder) {
    writeToTerminal(encoder->release());
  } else {
    erase();
    clearok(curscr, TRUE);
  }
  flush();
}

// Gives the terminal back to ncurses as it last left it: attributes off, the normal character
// set, and the cursor where ncurses believes it is.
void TerminalBackend::Impl::handOver() {
  int row = 0;
  int column = 0;
  getyx(curscr, row, column);
  writeToTerminal(encoder->release() + encoder->cursorTo(row, column));
}

void TerminalBackend::Impl::showTooSmall() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (encoder) {
    // ncurses draws the notice on a screen it clears first, whatever the encoder left there.
    handOver();
    clearok(curscr, TRUE);
  }
  attrset(A_NORMAL);
  erase();
  const int namedRows = realRows > 0 ? realRows : rows;
  const int namedColumns = realColumns > 0 ? realColumns : columns;
  for (const term::PlacedLine& line :
       term::tooSmallNotice(columns, rows, namedColumns, namedRows)) {
    mvaddnstr(line.row, line.column, line.text.c_str(), columns - line.column);
  }
  refresh();
}

bool TerminalBackend::Impl::measureWindow() {
  // The terminal's own figure: LINES or COLUMNS left in the environment say nothing about it.
  winsize size{};
  realRows = 0;
  realColumns = 0;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    realRows = size.ws_row;
    realColumns = size.ws_col;
    const int rows = term::cappedRows(size.ws_row);
    const int columns = term::cappedColumns(size.ws_col);
    if (rows != LINES || columns != COLS) resize_term(rows, columns);
  }
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  tooSmall = !term::windowFits(columns, rows);
  if (tooSmall) return false;
  const int fit = rows < kScreenRows ? term::kFitRows : kScreenRows;
  if (fit != windowRows) {
    windowRows = fit;
    hiddenRow = 0;
    if (encoder) encoder->showRows(windowRows);
  }
  return true;
}

void TerminalBackend::Impl::fitWindow() {
  if (!measureWindow()) {
    showTooSmall();
    return;
  }
  // Large enough (again): the whole grid is shown anew from the last screen presented.
  repaintAll = true;
  if (!encoder) {
    erase();
    clearok(curscr, TRUE);
  }
  flush();
}

}  // namespace telva
