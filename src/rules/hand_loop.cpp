/*
 * Runs a hand from the phase it stands in until it is over, a player leaves or the move limit is
 * met. Each pass settles on one action, tells the observer, then applies it, gathering events only
 * for a presenter. Deals share one generator, so their order matters.
 */
#include "rules/hand_loop.hpp"

#include "rules/deck.hpp"

namespace telva {

Dealer::Dealer(std::uint64_t seed) {
  random_.seed(seed);
  Deck title;  // the title screen's cards, shuffled before the first hand
  buildDeck(title);
  // Advances random_ before the first deal; without it a seed would give other hands.
  shuffleDeck(title, kDeckSize, random_);
}

void Dealer::deal(Table& table) {
  dealGame(table, random_);
}

HandResult resultOf(const HandState& over, int turns) {
  HandResult result;
  result.finished = true;
  result.winner = over.winner();
  result.points = over.points();
  result.turns = turns;
  return result;
}

HandResult playHand(HandState& hand, const HandSeats& seats, int maxTurns) {
  HandResult result;
  while (!hand.over()) {
    Decision decision = Draw{};  // a penalty card: nobody is asked
    if (hand.phase() != Phase::Penalty) {
      // Only Phase::Move counts, so a draw and the play after it are one turn. With maxTurns 2,
      // the third move tests 2 >= 2 and leaves turns at 3, hence the reset.
      if (hand.phase() == Phase::Move && result.turns++ >= maxTurns) {
        result.turns = maxTurns;
        return result;
      }
      Player& mover = hand.toMove() == Side::Player ? seats.player : seats.computer;
      const TableView view(hand);
      decision = mover.mayCheat() ? mover.choose(view.withOpponentShown()) : mover.choose(view);
      if (!decision) {
        result.quit = true;
        return result;
      }
    }
    if (seats.observe) seats.observe(hand, *decision);
    if (seats.presenter) {
      const Events events = hand.apply(*decision);
      seats.presenter->show(hand, events);
    } else {
      hand.applyUnshown(*decision);
    }
  }
  return resultOf(hand, result.turns);
}

HandResult playHand(Table& table, Player& player, Player& computer, const ActionObserver& observe,
                    int maxTurns, Side first) {
  HandState hand(table, first);
  const HandResult result = playHand(hand, HandSeats{player, computer, nullptr, observe}, maxTurns);
  // Reached after an early stop too, so the caller then gets a half-played table.
  table = hand.table;
  return result;
}

}  // namespace telva
