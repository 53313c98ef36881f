#include "rules/hand.hpp"

#include <stdexcept>

#include "rules/deck.hpp"

namespace telva {

bool Actions::contains(const Action& a) const {
  for (const Action& mine : *this)
    if (mine == a) return true;
  return false;
}

// HandFull counts as having drawn too, so the side may then pass but not draw again.
HandState HandState::at(const Table& table, Side side, TurnDraw drawn) {
  HandState h(table, side);
  h.drawn_ = drawn;
  if (drawn != TurnDraw::None) h.phase_ = Phase::AfterDraw;
  return h;
}

HandState HandState::afterPlay(const Table& table, Side mover) {
  HandState h(table, mover);
  NoEvents ignored;
  if (effectOf(table.cardInPlay, mover).nameColour) {
    h.phase_ = Phase::ColourToName;
  } else {
    h.afterEffect(effectOf(table.cardInPlay, mover), ignored);
  }
  return h;
}

HandState HandState::wonBy(const Table& table, Side winner) {
  HandState h(table, winner);
  h.declareWinner(winner);
  return h;
}

namespace {

// Takes the events of one action as the hand machine makes them: each to the caller's events
// (when it keeps them), and those the record keeps onto it too, with where the hand stood before
// the action. Which events the record keeps is known from their kinds when this is compiled.
struct Recording {
  Events* events;
  std::vector<SeenMove>& seen;
  Side side;
  Phase phase;
  CardCode inPlay;
  std::optional<Colour> colour;

  template <class E>
  void add(const E& e) {
    if (events) events->add(e);
    if constexpr (kOnRecord<E>) seen.push_back(SeenMove{side, phase, inPlay, colour, e});
  }
};

}  // namespace

void HandState::carryOut(const Action& action, Events* events) {
  // Naming the colour, there is none to follow yet (the last wild card's colour is still set).
  const std::optional<Colour> colour =
      phase_ != Phase::ColourToName ? currentColour(table) : std::nullopt;
  Recording recording{events, seen_, toMove_, phase_, table.cardInPlay, colour};
  step(action, recording);
}

Events HandState::apply(const Action& action) {
  Events events;
  carryOut(action, &events);
  return events;
}

void HandState::applyUnshown(const Action& action) {
  carryOut(action, nullptr);
}

Actions HandState::legalActions() const {
  Actions out;
  switch (phase_) {
    case Phase::Move:
    case Phase::AfterDraw: {
      const HandCards& hand = table.hand(toMove_);
      for (int slot = 1; slot <= hand.count && slot <= kHandCapacity; ++slot) {
        if (verdict(slot) != Verdict::Accepted) continue;
        if (isWildCode(hand.cards[slot])) {
          // A wild card is listed with a colour, never bare, so contains() denies a Play without
          // one although step() takes it.
          for (Colour c : kSuits) out.add(Play{slot, c});
        } else {
          out.add(Play{slot, std::nullopt});
        }
      }
      if (phase_ == Phase::Move) {
        out.add(Draw{});
      } else {
        out.add(Pass{});
      }
      break;
    }
    case Phase::ColourToName:
      for (Colour c : kSuits) out.add(NameColour{c});
      break;
    case Phase::Penalty:
      out.add(Draw{});
      break;
    case Phase::Over:
      break;
  }
  return out;
}

}  // namespace telva
