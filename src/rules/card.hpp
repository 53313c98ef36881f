#pragma once
// Card codes and what they are: colour, face, points and name, all worked out from the code alone.
// The deck numbers its 108 cards in four blocks of 27, one per colour; the last two positions of
// each block are its Wild and Wild Draw Four.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace telva {

using CardCode = std::int16_t;  // 1..108 a card, 0 an empty slot or the end of a hand

inline constexpr int kDeckSize = 108;
inline constexpr int kHandCapacity = 28;
inline constexpr int kBlockSize = 27;

// Slots are 1-based as the game counts them: slot 0 of the deck and of a hand is never used.
using Deck = std::array<CardCode, kDeckSize + 1>;
using Hand = std::array<CardCode, kHandCapacity + 1>;

enum class Colour : std::uint8_t { Blue, Green, Red, Yellow, Wild };
// clang-format off
enum class Face : std::uint8_t {
  N0, N1, N2, N3, N4, N5, N6, N7, N8, N9,
  DrawTwo, Reverse, Skip, Wild, WildDrawFour
};
// clang-format on

inline constexpr std::array<Colour, 4> kSuits = {Colour::Blue, Colour::Green, Colour::Red,
                                                 Colour::Yellow};

constexpr bool isCard(CardCode c) {
  return c >= 1 && c <= kDeckSize;
}

// Position 1..27 of a card within its colour block.
constexpr int positionOf(CardCode c) {
  return (c - 1) % kBlockSize + 1;
}

// The face at position p (1..27) of a colour block.
constexpr Face faceAtPosition(int p) {
  if (p <= 19) return static_cast<Face>(p / 2);  // 0 once, 1..9 twice each
  if (p <= 21) return Face::DrawTwo;
  if (p <= 23) return Face::Reverse;
  if (p <= 25) return Face::Skip;
  return p == 26 ? Face::Wild : Face::WildDrawFour;
}

constexpr bool isWild(Face f) {
  return f == Face::Wild || f == Face::WildDrawFour;
}
constexpr bool isNumber(Face f) {
  return f <= Face::N9;
}

// Every card's face and colour, worked out once from the blocks: the rules ask them of each card
// they look at, many times a move.
struct CodeTable {
  std::array<Face, kDeckSize + 1> face{};
  std::array<Colour, kDeckSize + 1> colour{};
};
constexpr CodeTable makeCodeTable() {
  CodeTable t;
  t.colour[0] = Colour::Wild;
  for (int c = 1; c <= kDeckSize; ++c) {
    t.face[c] = faceAtPosition(positionOf(static_cast<CardCode>(c)));
    t.colour[c] = isWild(t.face[c]) ? Colour::Wild : static_cast<Colour>((c - 1) / kBlockSize);
  }
  return t;
}
inline constexpr CodeTable kCodeTable = makeCodeTable();

constexpr Face faceOf(CardCode c) {
  return isCard(c) ? kCodeTable.face[c] : faceAtPosition(positionOf(c));
}

constexpr bool isNumberCard(CardCode c) {
  return isCard(c) && isNumber(faceOf(c));
}
// False for a code that is no card.
constexpr bool isWildCode(CardCode c) {
  return isCard(c) && isWild(faceOf(c));
}

// Wild for the wild cards and for a code that is no card.
constexpr Colour colourOf(CardCode c) {
  return isCard(c) ? kCodeTable.colour[c] : Colour::Wild;
}

// Face value for number cards, 20 for Draw Two, Reverse and Skip, 50 for the wild cards.
constexpr int points(Face f) {
  if (isNumber(f)) return static_cast<int>(f);
  return isWild(f) ? 50 : 20;
}

// "B", "G", "R", "Y", and "X" for the wild cards.
constexpr char colourLetter(Colour c) {
  return "BGRYX"[static_cast<int>(c)];
}

// "0".."9", "D2", "R", "S", "W", "WD4".
constexpr std::string_view faceToken(Face f) {
  constexpr std::array<std::string_view, 15> kTokens = {"0", "1", "2",  "3", "4", "5", "6",  "7",
                                                        "8", "9", "D2", "R", "S", "W", "WD4"};
  return kTokens[static_cast<int>(f)];
}

// The card's name as the game shows it: colour letter and face token ("B0", "RD2", "XWD4");
// empty for a code that is no card.
std::string cardName(CardCode code);

// Total points of slots 1..count of a hand.
int handPoints(const Hand& hand, int count);

}  // namespace telva
