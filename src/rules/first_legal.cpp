/*
 * Plays the lowest slot the rules accept, or draws and then passes when there is none, and names
 * the colour it holds most of.
 */
#include "rules/first_legal.hpp"

#include <array>

#include "rules/classic.hpp"

namespace telva {

std::optional<int> firstLegalCard(const TableView& view) {
  for (int i = 1; i <= view.hand().count && i <= kHandCapacity; ++i)
    if (view.verdict(i) == Verdict::Accepted) return i;
  return std::nullopt;
}

Colour firstLegalColour(const TableView& view) {
  std::array<int, kSuits.size()> counts{};
  const HandCards& hand = view.hand();
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (isCard(hand.cards[i]) && !isWildCode(hand.cards[i]))
      ++counts[static_cast<int>(colourOf(hand.cards[i]))];
  std::size_t best = 0;
  // The strict comparison gives a tie to the earlier suit: counts 2, 3, 3, 0 name Green, and a
  // hand of wild cards alone names Blue.
  for (std::size_t k = 1; k < counts.size(); ++k)
    if (counts[k] > counts[best]) best = k;
  return kSuits[best];
}

Decision FirstLegalStrategy::choose(const TableView& view) {
  if (view.colourToName()) return NameColour{firstLegalColour(view)};
  return playOrDraw(view, firstLegalCard(view), firstLegalColour(view));
}

}  // namespace telva
