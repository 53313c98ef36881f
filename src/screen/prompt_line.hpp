#pragma once
// A prompt line written piece by piece, where a piece may show a key: a click on the piece is
// then that key. The same table draws the line and answers the click, so the two always agree.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace telva {

struct PromptPiece {
  std::string_view text;
  int fg;                    // on black
  std::optional<Key> key{};  // the key a click on the piece stands for, if any
};

// Writes the pieces from the text cursor on, each in its colour; leaves the colour as the last
// piece set it.
void writePieces(Console& con, std::span<const PromptPiece> pieces);

// The key of the piece under `column` of a line written from `firstColumn`; none off the pieces,
// or on a piece with no key.
std::optional<Key> pieceKeyAt(std::span<const PromptPiece> pieces, int firstColumn, int column);

}  // namespace telva
