/*
 * Derives the colour to follow from the table, without changing it.
 */
#include "rules/table.hpp"

namespace telva {

std::optional<Colour> currentColour(const Table& table) {
  if (isWildCode(table.cardInPlay)) return table.namedColour;
  // Keeps codes that are no card away from colourOf.
  if (!isCard(table.cardInPlay)) return std::nullopt;
  return colourOf(table.cardInPlay);
}

}  // namespace telva
