#pragma once
// Whether a card may be played, and what it does once it is.

#include <optional>

#include "rules/table.hpp"

namespace telva {

enum class Verdict : std::uint8_t {
  Accepted,
  WrongCard,       // neither the colour nor the value of the card in play
  MustPlayColour,  // a Wild Draw Four while the hand holds a card of the current colour
};

struct Effect {
  bool nameColour = false;  // the side that played names the colour to follow
  Side drawer = Side::Player;
  int draws = 0;           // cards the drawer must take
  bool moveAgain = false;  // the side that played moves again, as long as it holds cards
};

// Whether a card that is no wild card follows the card in play: it has the colour to follow (4
// for none), or the card in play's face. By colour and face codes, so that the strong computer's
// play-outs ask it from their lookup tables.
constexpr bool follows(int colour, int face, int colourToFollow, int faceInPlay) {
  return colour == colourToFollow || face == faceInPlay;
}

// True when the hand holds a card of the colour.
inline bool holdsColour(const HandCards& hand, Colour colour) {
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (isCard(hand.cards[i]) && colourOf(hand.cards[i]) == colour) return true;
  return false;
}

// The card in `slot` of the side's hand offered on the card in play. A Wild is always accepted;
// on a wild card in play only the named colour follows. Inline: the hand asks it of every card
// played, and the computers of every card they might play.
inline Verdict judge(const Table& table, Side side, int slot) {
  const HandCards& hand = table.hand(side);
  if (slot < 1 || slot > hand.count || slot > kHandCapacity) return Verdict::WrongCard;
  const CardCode offered = hand.cards[slot];
  const CardCode inPlay = table.cardInPlay;
  if (!isCard(offered)) return Verdict::WrongCard;
  const Face face = faceOf(offered);
  if (face == Face::Wild) return Verdict::Accepted;
  if (face == Face::WildDrawFour) {
    const auto mustMatch = currentColour(table);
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

// What a card does when `mover` plays it: Reverse and Skip give another move, Draw Two makes the
// opponent draw two and gives another move, a Wild names the colour, a Wild Draw Four does both.
// Defined here so that the callers that play many hands on (the strong computer) inline it.
constexpr Effect effectOf(Face face, Side mover) {
  Effect e;
  e.drawer = opponentOf(mover);
  switch (face) {
    case Face::Reverse:
    case Face::Skip:
      e.moveAgain = true;
      break;
    case Face::DrawTwo:
      e.draws = 2;
      e.moveAgain = true;
      break;
    case Face::WildDrawFour:
      e.nameColour = true;
      e.draws = 4;
      e.moveAgain = true;
      break;
    case Face::Wild:
      e.nameColour = true;
      break;
    default:
      break;
  }
  return e;
}

constexpr Effect effectOf(CardCode card, Side mover) {
  if (!isCard(card)) return Effect{false, opponentOf(mover), 0, false};
  return effectOf(faceOf(card), mover);
}

}  // namespace telva
