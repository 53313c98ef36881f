#include "web/page_cells.hpp"

#include "console/term_glyphs.hpp"

namespace telva::web {

std::vector<CellChange> changedCells(const Screen& before, const Screen& now, bool all) {
  // Sized once and filled in place: in the page's WebAssembly a call in the loop that may throw
  // (push_back) goes out to JavaScript and back, where its exceptions are caught, once a cell.
  std::vector<CellChange> changes(static_cast<std::size_t>(kScreenRows * kScreenColumns));
  std::size_t count = 0;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = now.at(r, c);
      if (!all && cell == before.at(r, c)) continue;
      CellChange change;
      change.index = static_cast<std::uint16_t>((r - 1) * kScreenColumns + (c - 1));
      change.pc = cell.ch;
      change.glyph = term::cp437ToUnicode(cell.ch);
      change.fg = static_cast<std::uint8_t>(cell.fg % 32);
      change.bg = static_cast<std::uint8_t>(cell.bg % 8);
      changes[count++] = change;
    }
  }
  changes.resize(count);
  return changes;
}

}  // namespace telva::web
