#pragma once
// The one hand loop: the side to move chooses an action, the hand applies it, a presenter shows
// what happened. The terminal game, the page and the simulator all play their hands through it;
// they differ in their players and their presenter (none in the simulator and the rules' tests).
// Dealt from a seed exactly as the game deals them, so the n-th hand of a Dealer is the n-th hand
// of a run of the game started with the same seed.

#include <cstdint>
#include <functional>

#include "rules/player.hpp"
#include "rules/random.hpp"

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

// Shows what happened: the grid, sentences, or nothing at all.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // The events of one action, with the hand as that action left it.
  virtual void show(const HandState& hand, const Events& events) = 0;
};

// Told every action before the hand applies it (tests follow the cards with it).
using ActionObserver = std::function<void(const HandState& before, const Action& action)>;

struct HandResult {
  bool finished = false;  // false: the move limit was reached first, or a player left
  bool quit = false;      // a player left the game
  Side winner = Side::Player;
  int points = 0;  // the points left in the loser's hand
  int turns = 0;   // moves begun, a side's extra move counted as one more
};

// The result of a hand that is over, read from the hand: its one score.
HandResult resultOf(const HandState& over, int turns = 0);

struct HandSeats {
  Player& player;
  Player& computer;
  Presenter* presenter = nullptr;
  ActionObserver observe = {};
};

// Plays the hand on to its end, or until `maxTurns` moves have begun or a player leaves. The
// penalty cards are drawn without asking anyone. A player that chooses an action the rules do not
// allow is at fault: std::logic_error.
HandResult playHand(HandState& hand, const HandSeats& seats, int maxTurns = 100000);

// A dealt table played from its start with `first` to move; the table as the hand left it.
HandResult playHand(Table& table, Player& player, Player& computer,
                    const ActionObserver& observe = {}, int maxTurns = 100000,
                    Side first = Side::Player);

}  // namespace telva
