/*
 * Packs a click into a four-character key string and back: row 3, column 80 travels as 0,
 * kScanClick, 3, 80.
 */
#include "console/click.hpp"

namespace telva {

std::string key::click(Click at) {
  return std::string{'\0', static_cast<char>(kScanClick), static_cast<char>(at.row),
                     static_cast<char>(at.column)};
}

std::optional<Click> clickOf(std::string_view key) {
  if (key.size() != 4 || key[0] != '\0' || static_cast<unsigned char>(key[1]) != key::kScanClick)
    return std::nullopt;
  const Click at{static_cast<unsigned char>(key[2]), static_cast<unsigned char>(key[3])};
  // Cells count from 1, so a zero in either place gives none.
  if (at.row < 1 || at.column < 1) return std::nullopt;
  return at;
}

}  // namespace telva
