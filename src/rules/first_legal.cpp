#include "rules/first_legal.hpp"

#include <array>

#include "rules/judge.hpp"

namespace telva {

std::optional<int> FirstLegalStrategy::chooseCard(const TableView& view) {
  const HandCards& hand = view.hand();
  const std::optional<Colour> current = view.currentColour();
  const bool holdsCurrent = current && holdsColour(hand, *current);
  const CardCode inPlay = view.cardInPlay();
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i) {
    const CardCode c = hand.cards[i];
    if (!isCard(c)) continue;
    const Face f = faceOf(c);
    if (f == Face::Wild) return i;
    if (f == Face::WildDrawFour) {
      if (!holdsCurrent) return i;
      continue;
    }
    if (colourOf(c) == current) return i;
    if (isCard(inPlay) && !isWildCode(inPlay) && f == faceOf(inPlay)) return i;
  }
  return std::nullopt;
}

Colour FirstLegalStrategy::chooseColour(const TableView& view) {
  std::array<int, kSuits.size()> counts{};
  const HandCards& hand = view.hand();
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (isCard(hand.cards[i]) && !isWildCode(hand.cards[i]))
      ++counts[static_cast<int>(colourOf(hand.cards[i]))];
  std::size_t best = 0;
  for (std::size_t k = 1; k < counts.size(); ++k)
    if (counts[k] > counts[best]) best = k;
  return kSuits[best];
}

}  // namespace telva
