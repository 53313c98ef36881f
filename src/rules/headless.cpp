/*
 * Plays a hand turn by turn on a bare Table with two strategies. playHand() picks the side and
 * calls takeTurn(), which asks for a card, draws when none is offered, and then passes or plays.
 * carryOutEffect() settles the colour and the penalty before the turn returns. The observer hears
 * of a step before the table changes for it.
 */
#include "rules/headless.hpp"

#include <stdexcept>
#include <string>

#include "rules/deck.hpp"
#include "rules/judge.hpp"

namespace telva {

namespace {

enum class TurnEnd : std::uint8_t { Passed, Played, MovesAgain };

void tell(const MoveObserver& observe, const Table& table, const Move& move) {
  if (observe) observe(table, move);
}

// A draw as the game makes it: a full hand takes nothing and leaves the deck as it is.
bool drawFor(Table& t, Side side) {
  if (t.hand(side).count >= kHandCapacity) return false;
  if (deckRunOut(t)) renewDeck(t);
  return takeCard(t, side);
}

// The colour is set before the penalty is drawn, so the observer already sees it at a PenaltyDraw.
// A drawer whose hand fills up is still reported for the remaining cards but takes none.
void carryOutEffect(Table& t, Side side, Strategy& strategy, const MoveObserver& observe,
                    const Effect& effect) {
  if (effect.nameColour) {
    Move named{Move::Kind::NameColour, side, 0, strategy.chooseColour(TableView(t, side))};
    tell(observe, t, named);
    t.namedColour = named.colour;
  }
  for (int i = 0; i < effect.draws; ++i) {
    tell(observe, t, Move{Move::Kind::PenaltyDraw, effect.drawer, 0, Colour::Wild});
    drawFor(t, effect.drawer);
  }
}

// The strategy is asked a second time after a draw; t.drawn tells it which of the two calls this
// is.
TurnEnd takeTurn(Table& t, Side side, Strategy& strategy, const MoveObserver& observe) {
  t.toMove = side;
  t.drawn = TurnDraw::None;
  std::optional<int> slot = strategy.chooseCard(TableView(t, side));
  if (!slot) {
    tell(observe, t, Move{Move::Kind::Draw, side, 0, Colour::Wild});
    noteDraw(t, side);
    t.drawn = drawFor(t, side) ? TurnDraw::Took : TurnDraw::HandFull;
    slot = strategy.chooseCard(TableView(t, side));
    if (!slot) {
      tell(observe, t, Move{Move::Kind::Pass, side, 0, Colour::Wild});
      t.drawn = TurnDraw::None;
      return TurnEnd::Passed;
    }
  }
  // Checked before playFromHand(), so a refused card stays in the hand and is not reported.
  if (judge(t, side, *slot) != Verdict::Accepted)
    throw std::logic_error(std::string(strategy.name()) + " offered a card the rules refuse");
  tell(observe, t, Move{Move::Kind::Play, side, *slot, Colour::Wild});
  playFromHand(t, side, *slot);
  t.drawn = TurnDraw::None;
  const Effect effect = effectOf(t.cardInPlay, side);
  carryOutEffect(t, side, strategy, observe, effect);
  // Going out ends the hand, so a last card whose effect would give another move returns Played.
  return effect.moveAgain && t.hand(side).count > 0 ? TurnEnd::MovesAgain : TurnEnd::Played;
}

}  // namespace

Dealer::Dealer(std::uint64_t seed) {
  random_.seed(seed);
  Deck title;  // the title screen's cards, shuffled before the first hand
  buildDeck(title);
  shuffleDeck(title, kDeckSize, random_);
}

void Dealer::deal(Table& table) {
  buildDeck(table.deck);
  shuffleDeck(table.deck, kDeckSize, random_);
  startHand(table);
}

HandResult playHand(Table& table, Strategy& player, Strategy& computer, const MoveObserver& observe,
                    int maxTurns, Side first) {
  HandResult result;
  Side side = first;
  while (result.turns < maxTurns) {
    ++result.turns;
    const TurnEnd end = takeTurn(table, side, side == Side::Player ? player : computer, observe);
    // Tested after the effect, so penalty cards from a winning Draw Two count in the loser's
    // points: with room in the hand, three cards held and two drawn are scored as five.
    if (table.hand(side).count <= 0) {
      const HandCards& loser = table.hand(opponentOf(side));
      result.finished = true;
      result.winner = side;
      result.points = handPoints(loser.cards, loser.count);
      return result;
    }
    if (end != TurnEnd::MovesAgain) side = opponentOf(side);
  }
  return result;
}

}  // namespace telva
