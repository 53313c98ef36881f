#pragma once
// The table of one hand: deck, both hands, the card in play and its named colour, whose move it
// is, and the public record of the hand (what was played, which colours a side did not follow when
// it drew). No console: the game shows it, the headless player only reads and changes it.

#include <array>
#include <cstdint>
#include <optional>

#include "rules/card.hpp"

namespace telva {

enum class Side : std::uint8_t { Player, Computer };

// The sides are 0 and 1: the other one without a branch, as a play-out asks it every move.
constexpr Side opponentOf(Side s) {
  return static_cast<Side>(static_cast<int>(s) ^ 1);
}

// Whether the side to move has drawn this turn, and whether the card went into its hand.
enum class TurnDraw : std::uint8_t { None, Took, HandFull };

struct HandCards {
  Hand cards{};  // slots 1..count; the slots after the last card hold 0
  int count = 0;
  bool operator==(const HandCards&) const = default;
};

// A small set of the four colours.
class ColourSet {
 public:
  constexpr bool has(Colour c) const { return (bits_ >> static_cast<int>(c) & 1U) != 0; }
  constexpr void add(Colour c) {
    bits_ = static_cast<std::uint8_t>(bits_ | 1U << static_cast<int>(c));
  }
  constexpr void remove(Colour c) {
    bits_ = static_cast<std::uint8_t>(bits_ & ~(1U << static_cast<int>(c)));
  }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr bool operator==(const ColourSet&) const = default;

 private:
  std::uint8_t bits_ = 0;
};

// Everything played this hand, as both sides saw it: how often each code went into play.
struct PlayedCards {
  std::array<std::uint16_t, kDeckSize + 1> times{};
  int total = 0;
  bool operator==(const PlayedCards&) const = default;
};

struct Table {
  Deck deck{};
  int nextDeckIndex = 0;  // the deck slot the next draw takes; past 108 the deck comes round again
  HandCards player;
  HandCards computer;
  CardCode cardInPlay = 0;
  std::optional<Colour> namedColour;  // named for the last wild card; none before the first
  PlayedCards played;
  std::array<ColourSet, 2> notFollowed{};  // by Side: colours in play when that side drew

  HandCards& hand(Side s) { return s == Side::Player ? player : computer; }
  const HandCards& hand(Side s) const { return s == Side::Player ? player : computer; }
  ColourSet& notFollowedBy(Side s) { return notFollowed[static_cast<int>(s)]; }
  const ColourSet& notFollowedBy(Side s) const { return notFollowed[static_cast<int>(s)]; }
  bool operator==(const Table&) const = default;
};

// The colour a card must match now: the colour named for a wild card in play, else the colour of
// the card in play. None while a wild card is in play with no colour named. Inline: every verdict
// and every move asks it.
inline std::optional<Colour> currentColour(const Table& table) {
  if (isWildCode(table.cardInPlay)) return table.namedColour;
  if (!isCard(table.cardInPlay)) return std::nullopt;
  return colourOf(table.cardInPlay);
}

}  // namespace telva
