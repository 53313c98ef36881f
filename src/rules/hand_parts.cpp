// A hand taken apart and put together again: what a saved run keeps, and the checks that let
// only a hand play can reach back into the rules.

#include <array>

#include "rules/deck.hpp"
#include "rules/hand.hpp"

namespace telva {

namespace {

constexpr int kTurnUpSlot = 2 * kDealtCards + 1;

bool isSuit(std::optional<Colour> c) {
  return c && *c != Colour::Wild;
}

bool suitOrNone(std::optional<Colour> c) {
  return !c || *c != Colour::Wild;
}

// The deck holds every code once; slot 0 is never used.
bool isTheGamesDeck(const Deck& deck) {
  if (deck[0] != 0) return false;
  std::array<bool, kDeckSize + 1> there{};
  for (int i = 1; i <= kDeckSize; ++i) {
    if (!isCard(deck[i]) || there[deck[i]]) return false;
    there[deck[i]] = true;
  }
  return true;
}

// Slots 1..count hold cards, slot 0 and those after the last card nothing.
bool isAHand(const HandCards& hand) {
  if (hand.count < 0 || hand.count > kHandCapacity || hand.cards[0] != 0) return false;
  for (int i = 1; i <= kHandCapacity; ++i)
    if (i <= hand.count ? !isCard(hand.cards[i]) : hand.cards[i] != 0) return false;
  return true;
}

// The deck is never used up: a draw past its end takes it round again in the same order. So each
// deck slot has been drawn from as often as the deck came round, once more for the slots before
// the next draw's, and every card so drawn is in a hand, in play or played (the turn-up went into
// play without being played). The number of times round, or -1 where the cards do not add up.
int timesRound(const Table& t) {
  std::array<int, kDeckSize + 1> held{};
  for (const HandCards* hand : {&t.player, &t.computer})
    for (int i = 1; i <= hand->count; ++i) ++held[hand->cards[i]];
  int round = -1;
  for (int slot = 1; slot <= kDeckSize; ++slot) {
    const CardCode c = t.deck[slot];
    const int n = held[c] + t.played.times[c] + (slot == kTurnUpSlot) - (slot < t.nextDeckIndex);
    if (n < 0 || (round >= 0 && n != round)) return -1;
    round = n;
  }
  // Before the deck first comes round, the deal's fifteen cards have been taken.
  if (round == 0 && t.nextDeckIndex <= kTurnUpSlot) return -1;
  return round;
}

// Each move as it was made: an event the record keeps, of the side that moved, with values that
// are the game's.
bool isASeenMove(const SeenMove& m) {
  if (static_cast<int>(m.side) > 1 || m.phase >= Phase::Over) return false;
  if (!isCard(m.inPlay) || !suitOrNone(m.colour) || !onRecord(m.event)) return false;
  if (const auto* p = m.as<CardPlayed>())
    return p->side == m.side && isCard(p->card) && p->slot >= 1 && p->slot <= kHandCapacity;
  if (const auto* n = m.as<ColourNamed>()) return n->side == m.side && isSuit(n->colour);
  if (const auto* d = m.as<CardDrawn>()) return d->side == m.side;
  if (const auto* p = m.as<Passed>()) return p->side == m.side;
  return true;  // the deck come round
}

// The record both sides saw tells the same cards played, in the same number, the last of them in
// play, and the deck coming round as often.
bool recordMatches(const HandParts& p, int round) {
  std::array<int, kDeckSize + 1> played{};
  int renewals = 0;
  CardCode last = 0;
  for (const SeenMove& m : p.seen) {
    if (!isASeenMove(m)) return false;
    if (const auto* c = m.as<CardPlayed>()) {
      ++played[c->card];
      last = c->card;
    }
    renewals += m.is<DeckRenewed>();
  }
  for (int c = 1; c <= kDeckSize; ++c)
    if (played[c] != p.table.played.times[c]) return false;
  return renewals == round && (last == 0 || last == p.table.cardInPlay);
}

// What the hand machine holds, as its phase leaves it: the draw only after a draw, a penalty only
// in one, a score only at the end, a colour named for every wild card in play once it is named.
const char* phaseProblem(const HandParts& p) {
  const Table& t = p.table;
  const int mover = t.hand(p.toMove).count;
  const int other = t.hand(opponentOf(p.toMove)).count;
  const bool wild = isWildCode(t.cardInPlay);
  const Effect effect = effectOf(t.cardInPlay, opponentOf(p.toMove));
  if ((p.drawn != TurnDraw::None) != (p.phase == Phase::AfterDraw))
    return "its draw does not fit its phase";
  if ((p.penaltyLeft != 0) != (p.phase == Phase::Penalty))
    return "its penalty does not fit its phase";
  if (p.phase != Phase::Over && p.points != 0) return "it has a score before the hand is over";
  if (p.penaltyCards != 0 && p.penaltyCards != 2 && p.penaltyCards != 4)
    return "its penalty is no card's";
  switch (p.phase) {
    case Phase::Move:
    case Phase::AfterDraw:
      if (mover < 1 || other < 1) return "a hand is empty before the hand is over";
      if (p.drawn == TurnDraw::HandFull && mover != kHandCapacity)
        return "a draw was refused to a hand that is not full";
      if (wild && !t.namedColour) return "no colour is named for the wild card in play";
      return nullptr;
    case Phase::ColourToName:
      if (!wild || other < 1) return "a colour is to be named where no wild card was played";
      return nullptr;
    case Phase::Penalty:
      // The side to move draws the penalty of the card its opponent played.
      if (effect.draws != p.penaltyCards || p.penaltyLeft > p.penaltyCards)
        return "its penalty is not the card in play's";
      if (mover < 1) return "a hand is empty before the hand is over";
      if (wild && !t.namedColour) return "no colour is named for the wild card in play";
      return nullptr;
    case Phase::Over:
      if (mover != 0 || other < 1) return "its winner still holds cards";
      if (p.points != handPoints(t.hand(opponentOf(p.toMove)).cards, other))
        return "its score is not the points left in the loser's hand";
      if (wild && !t.namedColour) return "no colour is named for the wild card in play";
      return nullptr;
  }
  return "its phase cannot be";
}

}  // namespace

HandParts HandState::parts() const {
  return HandParts{table,         phase_,        toMove_, drawn_, penaltyLeft_,
                   penaltyCards_, points_, seen_};
}

std::optional<HandState> HandState::fromParts(HandParts p, std::string& problem) {
  const Table& t = p.table;
  const auto refuse = [&](const char* why) {
    problem = why;
    return std::nullopt;
  };
  if (p.phase > Phase::Over || static_cast<int>(p.toMove) > 1 || p.drawn > TurnDraw::HandFull)
    return refuse("its phase cannot be");
  if (!isTheGamesDeck(t.deck)) return refuse("its deck is not the game's");
  if (t.nextDeckIndex < 2 || t.nextDeckIndex > kDeckSize + 1)
    return refuse("its next draw is off the deck");
  if (!isAHand(t.player) || !isAHand(t.computer)) return refuse("a hand holds what is no card");
  if (!isCard(t.cardInPlay)) return refuse("the card in play is no card");
  if (!suitOrNone(t.namedColour)) return refuse("its named colour is no colour");
  if (p.penaltyLeft < 0 || p.penaltyCards < 0 || p.points < 0)
    return refuse("a count is out of range");
  int total = 0;
  for (const std::uint16_t n : t.played.times) total += n;
  if (t.played.times[0] != 0 || total != t.played.total)
    return refuse("its cards played do not add up");
  const int round = timesRound(t);
  if (round < 0) return refuse("its cards do not add up (a card twice, or one missing)");
  if (t.played.total == 0 ? t.cardInPlay != t.deck[kTurnUpSlot]
                          : t.played.times[t.cardInPlay] == 0)
    return refuse("the card in play was never played");
  if (!recordMatches(p, round)) return refuse("its record of the hand does not match its cards");
  if (const char* why = phaseProblem(p)) return refuse(why);

  HandState h(t, p.toMove);
  h.phase_ = p.phase;
  h.drawn_ = p.drawn;
  h.penaltyLeft_ = p.penaltyLeft;
  h.penaltyCards_ = p.penaltyCards;
  h.points_ = p.points;
  h.seen_ = std::move(p.seen);
  return h;
}

}  // namespace telva
