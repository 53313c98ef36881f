/*
 * Turns card codes into display names and hand totals.
 */
#include "rules/card.hpp"

namespace telva {

std::string cardName(CardCode code) {
  if (!isCard(code)) return {};
  std::string name(1, colourLetter(colourOf(code)));
  name += faceToken(faceOf(code));
  return name;
}

// Codes that are no card add nothing; codes 20 and 26, a Draw Two and a Wild, give 20 + 50 = 70.
int handPoints(const Hand& hand, int count) {
  int total = 0;
  for (int i = 1; i <= count && i <= kHandCapacity; ++i)
    if (isCard(hand[i])) total += points(faceOf(hand[i]));
  return total;
}

}  // namespace telva
