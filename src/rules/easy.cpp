#include "rules/easy.hpp"

#include "rules/classic.hpp"
#include "rules/random.hpp"

namespace telva {

namespace {

// The colour of the first coloured card in the hand; red for a hand of wild cards only.
Colour firstColourHeld(const HandCards& hand) {
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (isCard(hand.cards[i]) && !isWildCode(hand.cards[i])) return colourOf(hand.cards[i]);
  return Colour::Red;
}

}  // namespace

Decision EasyStrategy::choose(const TableView& view) {
  const Colour colour = firstColourHeld(view.hand());
  if (view.colourToName()) return NameColour{colour};
  if (view.drawn() != TurnDraw::None) return playOrDraw(view, classicAfterDraw(view), colour);
  std::optional<int> first;
  std::optional<int> wild;
  for (int i = 1; i <= view.hand().count && i <= kHandCapacity; ++i) {
    if (view.verdict(i) != Verdict::Accepted) continue;
    if (!first) first = i;
    if (!wild && isWildCode(view.hand().cards[i])) wild = i;
  }
  // 53 bits of the generator against the share: 0 is never, 1 always.
  const double draw = uniform(random_);
  if (first && draw < settings_.overlook) return Action{Draw{}};
  return playOrDraw(view, wild ? wild : first, colour);
}

}  // namespace telva
