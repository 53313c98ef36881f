/*
 * Paints a table of prompt pieces, and finds the key under a column by adding up the same text
 * lengths.
 */
#include "screen/prompt_line.hpp"

namespace telva {

void writePieces(Console& con, std::span<const PromptPiece> pieces) {
  for (const PromptPiece& piece : pieces) {
    con.setColor(piece.fg, 0);
    con.putText(piece.text);
  }
}

std::optional<Key> pieceKeyAt(std::span<const PromptPiece> pieces, int firstColumn, int column) {
  int from = firstColumn;
  for (const PromptPiece& piece : pieces) {
    const int to = from + static_cast<int>(piece.text.size());
    // From column 1, a 12-character piece covers columns 1 to 12; an empty piece matches none.
    if (column >= from && column < to) {
      return piece.key;
    }
    from = to;
  }
  return std::nullopt;
}

}  // namespace telva
