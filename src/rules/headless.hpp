#pragma once
// Whole hands played by two strategies on a table with no console, through the rules alone.
// Dealt from a seed exactly as the game deals them, so the n-th hand here is the n-th hand of a
// run of the game started with the same seed.

#include <cstdint>
#include <functional>

#include "console/random.hpp"
#include "rules/strategy.hpp"

namespace telva {

// Deals hand after hand from one seed, as a run of the game does (its title screen shuffles a
// deck first).
class Dealer {
 public:
  explicit Dealer(std::uint64_t seed);
  void deal(Table& table);

 private:
  UnitRandom random_;
};

// One step of a hand, offered to an observer before the table changes.
struct Move {
  enum class Kind : std::uint8_t { Play, Draw, Pass, NameColour, PenaltyDraw };
  Kind kind = Kind::Play;
  Side side = Side::Player;
  int slot = 0;                  // Play: the slot of the side's hand
  Colour colour = Colour::Wild;  // NameColour: the colour named
};

struct HandResult {
  bool finished = false;  // false: the move limit was reached first
  Side winner = Side::Player;
  int points = 0;  // the points left in the loser's hand
  int turns = 0;
};

using MoveObserver = std::function<void(const Table& before, const Move& move)>;

// Plays the dealt hand on `table` to its end, the player's side first, as the game's turn loop
// does. A strategy that offers a card the rules refuse is a fault in it: std::logic_error.
// `first` starts a hand already under way with the side whose move it is.
HandResult playHand(Table& table, Strategy& player, Strategy& computer,
                    const MoveObserver& observe = {}, int maxTurns = 100000,
                    Side first = Side::Player);

}  // namespace telva
