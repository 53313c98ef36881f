/*
 * Rules on one card offered from a hand, reading the table without changing it: slot and card
 * first, then the wild cards, then colour or face against the card in play.
 */
#include "rules/judge.hpp"

namespace telva {

bool holdsColour(const HandCards& hand, Colour colour) {
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (isCard(hand.cards[i]) && colourOf(hand.cards[i]) == colour) return true;
  return false;
}

Verdict judge(const Table& table, Side side, int slot) {
  const HandCards& hand = table.hand(side);
  if (slot < 1 || slot > hand.count || slot > kHandCapacity) return Verdict::WrongCard;
  const CardCode offered = hand.cards[slot];
  const CardCode inPlay = table.cardInPlay;
  if (!isCard(offered)) return Verdict::WrongCard;
  const Face face = faceOf(offered);
  // Accepted before the card in play is looked at, so a Wild goes even on an empty table.
  if (face == Face::Wild) return Verdict::Accepted;
  if (face == Face::WildDrawFour) {
    const auto mustMatch = currentColour(table);
    // With no colour to follow, the hand is not searched and the card is accepted.
    return mustMatch && holdsColour(hand, *mustMatch) ? Verdict::MustPlayColour : Verdict::Accepted;
  }
  if (!isCard(inPlay)) return Verdict::WrongCard;
  const std::optional<Colour> toFollow = currentColour(table);
  // On a wild card in play only the named colour follows: no card that is none has its face.
  const bool matches =
      follows(static_cast<int>(colourOf(offered)), static_cast<int>(face),
              toFollow ? static_cast<int>(*toFollow) : 4, static_cast<int>(faceOf(inPlay)));
  return matches ? Verdict::Accepted : Verdict::WrongCard;
}

}  // namespace telva
