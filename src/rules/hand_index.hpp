#pragma once
// A hand as bit masks, for the questions the classic order and the strong computer's play-outs ask
// millions of times a move: "the first card of this colour", "of this face". Cards sit in order of
// arrival, each at a place of its own that never moves, so that taking a card out clears a bit
// instead of closing a gap; the lowest bit of a mask is then the first such card of the hand, as
// the lowest slot is in the game's hand. The classic computer's order of preference and its colour
// are written here once, over this index, for the game and for the play-outs alike.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "rules/card.hpp"
#include "rules/judge.hpp"
#include "rules/table.hpp"

namespace telva {

inline constexpr std::uint8_t kNoColour = 4;  // none to follow, or a wild card's
inline constexpr std::uint8_t kNoFace = 15;   // the face of code 0, which is no card

// What a card is, looked up rather than worked out.
struct CardFacts {
  std::array<std::uint8_t, kDeckSize + 1> colour{};  // 0..3, kNoColour for a wild card
  std::array<std::uint8_t, kDeckSize + 1> face{};
  std::array<std::uint8_t, kDeckSize + 1> points{};
};

constexpr CardFacts makeCardFacts() {
  CardFacts f;
  f.colour[0] = kNoColour;
  f.face[0] = kNoFace;
  for (int c = 1; c <= kDeckSize; ++c) {
    const auto code = static_cast<CardCode>(c);
    f.colour[c] = static_cast<std::uint8_t>(colourOf(code));
    f.face[c] = static_cast<std::uint8_t>(faceOf(code));
    f.points[c] = static_cast<std::uint8_t>(points(faceOf(code)));
  }
  return f;
}

inline constexpr CardFacts kFacts = makeCardFacts();

constexpr std::uint8_t faceCode(Face f) {
  return static_cast<std::uint8_t>(f);
}

struct HandIndex {
  static constexpr int kPlaces = 64;
  std::array<std::uint8_t, kPlaces> cards{};
  std::array<std::uint64_t, 4> colour{};  // by Colour, the wild cards in none
  std::array<std::uint64_t, 16> face{};   // by Face
  // Cards of each colour, counted as they come and go; not a byte, which the compiler must take
  // for a possible alias of everything else and reload it all after each count.
  std::array<std::int16_t, 4> ofColour{};
  std::uint64_t all = 0;
  int nextPlace = 0;
  int held = 0;

  // Slot s of the hand at place s - 1. A hand's slots all fit, so nothing is closed up.
  static HandIndex of(const HandCards& hand) {
    static_assert(kHandCapacity <= kPlaces);
    HandIndex h;
    const int slots = std::clamp(hand.count, 0, kHandCapacity);
    for (int i = 1; i <= slots; ++i)
      h.sortIn(i - 1, static_cast<std::uint8_t>(isCard(hand.cards[i]) ? hand.cards[i] : 0));
    h.all = (std::uint64_t{1} << slots) - 1;
    h.held = slots;
    h.nextPlace = slots;
    return h;
  }

  int count() const { return held; }

  void add(std::uint8_t card) {
    if (nextPlace == kPlaces) closeUp();
    putAt(nextPlace++, card);
  }

  // A card at an empty place below nextPlace, or at the next one through add().
  void putAt(int place, std::uint8_t card) {
    all |= std::uint64_t{1} << place;
    ++held;
    sortIn(place, card);
  }

  void removeAt(int place) {
    const std::uint64_t bit = ~(std::uint64_t{1} << place);
    const std::uint8_t card = cards[place];
    all &= bit;
    --held;
    if (kFacts.colour[card] != kNoColour) {
      colour[kFacts.colour[card]] &= bit;
      --ofColour[kFacts.colour[card]];
    }
    face[kFacts.face[card]] &= bit;
  }

  bool operator==(const HandIndex&) const = default;

  // The card at its place, in the masks of its colour and its face and in its colour's count
  // (putAt() marks the place taken).
  void sortIn(int place, std::uint8_t card) {
    const std::uint64_t bit = std::uint64_t{1} << place;
    cards[place] = card;
    if (kFacts.colour[card] != kNoColour) {
      colour[kFacts.colour[card]] |= bit;
      ++ofColour[kFacts.colour[card]];
    }
    face[kFacts.face[card]] |= bit;
  }

  // Every place used once: the cards move down to the first places, in the same order.
  void closeUp() {
    const std::array<std::uint8_t, kPlaces> old = cards;
    std::uint64_t left = all;
    *this = HandIndex{};
    for (; left != 0; left &= left - 1) add(old[std::countr_zero(left)]);
  }
};

// Whether a card may go on `inPlay` with `colour` to follow (kNoColour for none): a wild card
// always (whether a Wild Draw Four is fair asks the hand), else its colour or its face.
inline bool followsOn(std::uint8_t card, std::uint8_t colour, std::uint8_t inPlay) {
  if (kFacts.colour[card] == kNoColour) return true;
  return follows(kFacts.colour[card], kFacts.face[card], colour, kFacts.face[inPlay]);
}

// The cards of the hand the rules accept on `inPlay` with `colour` to follow (kNoColour for
// none), as judge() takes them slot by slot: a card of the colour, a card of the face in play (on
// a wild card in play only the colour follows), a Wild, and a Wild Draw Four while the hand holds
// no card of the colour.
inline std::uint64_t playableMask(const HandIndex& h, std::uint8_t colour, std::uint8_t inPlay) {
  const std::uint64_t ofColour = colour != kNoColour ? h.colour[colour] : 0;
  std::uint64_t out = ofColour | h.face[faceCode(Face::Wild)];
  if (ofColour == 0) out |= h.face[faceCode(Face::WildDrawFour)];
  if (inPlay != 0 && kFacts.colour[inPlay] != kNoColour) out |= h.face[kFacts.face[inPlay]];
  return out;
}

// The classic order after its draw: the place of the card just drawn (at `drawn`) when the
// rules take it, else -1 to pass.
inline int classicAfterDrawPlace(const HandIndex& h, int drawn, std::uint8_t colour,
                                 std::uint8_t inPlay) {
  return (playableMask(h, colour, inPlay) >> drawn & 1) != 0 ? drawn : -1;
}

// The classic order of preference: the place of the card to play on `inPlay` (0 for none) with
// `colour` to follow (kNoColour for none), or -1 to draw:
//  a Reverse or Skip of the colour while it holds a Draw Two of that colour, else that Draw Two;
//  any Draw Two on a Draw Two; a Reverse or Skip of the colour; any card of the colour; a Wild
//  Draw Four (no card of the colour is left); a card of the same face; a Wild.
inline int classicPlace(const HandIndex& h, std::uint8_t colour, std::uint8_t inPlay) {
  const auto lowest = [](std::uint64_t mask) { return std::countr_zero(mask); };
  const std::uint64_t drawTwos = h.face[faceCode(Face::DrawTwo)];
  const bool onDrawTwo = kFacts.face[inPlay] == faceCode(Face::DrawTwo);
  const std::uint64_t ofColour = colour != kNoColour ? h.colour[colour] : 0;
  if (ofColour != 0) {
    const std::uint64_t word =
        ofColour & (h.face[faceCode(Face::Reverse)] | h.face[faceCode(Face::Skip)]);
    // Hold on to a Draw Two of the colour: a Reverse or Skip of it first keeps the move.
    if ((ofColour & drawTwos) != 0) return lowest(word != 0 ? word : ofColour & drawTwos);
    if (onDrawTwo && drawTwos != 0) return lowest(drawTwos);
    return lowest(word != 0 ? word : ofColour);
  }
  if (onDrawTwo && drawTwos != 0) return lowest(drawTwos);
  // No card of the colour is left here, so a Wild Draw Four is a fair play.
  if (h.face[faceCode(Face::WildDrawFour)] != 0)
    return lowest(h.face[faceCode(Face::WildDrawFour)]);
  if (inPlay != 0 && h.face[kFacts.face[inPlay]] != 0) return lowest(h.face[kFacts.face[inPlay]]);
  if (h.face[faceCode(Face::Wild)] != 0) return lowest(h.face[faceCode(Face::Wild)]);
  return -1;
}

// The colour the classic computer names: the one it holds most of, counts above ten all alike,
// among equals red, then blue, green, yellow. A hand of wild cards only names red, so the next
// card has a colour to match.
inline Colour classicColourOf(const HandIndex& h) {
  constexpr std::array<Colour, 4> kOrder = {Colour::Red, Colour::Blue, Colour::Green,
                                            Colour::Yellow};
  constexpr int kHighestThreshold = 10;
  Colour best = Colour::Red;
  int most = 0;
  for (Colour c : kOrder) {
    const int n = std::min<int>(h.ofColour[static_cast<int>(c)], kHighestThreshold + 1);
    if (n > most) {
      most = n;
      best = c;
    }
  }
  return best;
}

}  // namespace telva
