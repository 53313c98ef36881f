#include "rules/hand.hpp"

#include <stdexcept>

#include "rules/deck.hpp"

namespace telva {

bool Actions::contains(const Action& a) const {
  for (const Action& mine : *this)
    if (mine == a) return true;
  return false;
}

HandState HandState::at(const Table& table, Side side, TurnDraw drawn) {
  HandState h(table, side);
  h.drawn_ = drawn;
  if (drawn != TurnDraw::None) h.phase_ = Phase::AfterDraw;
  return h;
}

HandState HandState::afterPlay(const Table& table, Side mover) {
  HandState h(table, mover);
  Events ignored;
  if (effectOf(table.cardInPlay, mover).nameColour) {
    h.phase_ = Phase::ColourToName;
  } else {
    h.afterEffect(ignored);
  }
  return h;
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

Events HandState::apply(const Action& action) {
  Events events;
  const bool choosing = phase_ == Phase::Move || phase_ == Phase::AfterDraw;
  if (const Play* p = std::get_if<Play>(&action); p && choosing) {
    play(*p, events);
  } else if (std::holds_alternative<Draw>(action) && phase_ == Phase::Move) {
    // The colour it would not or could not follow goes on the record the other side may read.
    noteDraw(table, toMove_);
    events.add(DrawStarted{toMove_});
    const int before = table.hand(toMove_).count;
    drawOne(toMove_, false, events);
    drawn_ = table.hand(toMove_).count > before ? TurnDraw::Took : TurnDraw::HandFull;
    phase_ = Phase::AfterDraw;
  } else if (std::holds_alternative<Draw>(action) && phase_ == Phase::Penalty) {
    takePenaltyCard(events);
  } else if (std::holds_alternative<Pass>(action) && phase_ == Phase::AfterDraw) {
    events.add(Passed{toMove_});
    endMove(false, events);
  } else if (const NameColour* n = std::get_if<NameColour>(&action);
             n && phase_ == Phase::ColourToName && n->colour != Colour::Wild) {
    nameColour(n->colour, events);
    afterEffect(events);
  } else {
    throw std::logic_error("an action the rules do not allow in this phase of the hand");
  }
  return events;
}

void HandState::play(const Play& p, Events& events) {
  if (verdict(p.slot) != Verdict::Accepted)
    throw std::logic_error("a card the rules refuse was played");
  if (p.colour == Colour::Wild) throw std::logic_error("Wild named as a colour to follow");
  events.add(CardPlayed{toMove_, p.slot, table.hand(toMove_).cards[p.slot]});
  playFromHand(table, toMove_, p.slot);
  drawn_ = TurnDraw::None;
  if (effectOf(table.cardInPlay, toMove_).nameColour) {
    if (!p.colour) {
      phase_ = Phase::ColourToName;
      return;
    }
    nameColour(*p.colour, events);
  }
  afterEffect(events);
}

void HandState::nameColour(Colour c, Events& events) {
  table.namedColour = c;
  events.add(ColourNamed{toMove_, c});
}

// The card in play has been played and its colour named: the penalty it gives, or the move's end.
void HandState::afterEffect(Events& events) {
  const Effect effect = effectOf(table.cardInPlay, toMove_);
  if (effect.draws > 0) {
    phase_ = Phase::Penalty;
    penaltyLeft_ = penaltyCards_ = effect.draws;
    toMove_ = effect.drawer;
    return;
  }
  endMove(effect.moveAgain, events);
}

void HandState::drawOne(Side side, bool penalty, Events& events) {
  const DrawResult r = drawCard(table, side);
  if (r.renewed) events.add(DeckRenewed{});
  events.add(CardDrawn{side, r.took, penalty});
}

void HandState::takePenaltyCard(Events& events) {
  events.add(PenaltyCard{toMove_, penaltyCards_});
  drawOne(toMove_, true, events);
  if (--penaltyLeft_ > 0) return;
  const Side drawer = toMove_;
  events.add(PenaltyTaken{drawer, penaltyCards_, isWildCode(table.cardInPlay)});
  toMove_ = opponentOf(drawer);
  endMove(true, events);
}

// The mover's move is over: it has gone out, moves again (as long as it holds cards), or the
// other side moves.
void HandState::endMove(bool moveAgain, Events& events) {
  drawn_ = TurnDraw::None;
  const HandCards& mine = table.hand(toMove_);
  if (mine.count <= 0) {
    const HandCards& loser = table.hand(opponentOf(toMove_));
    points_ = handPoints(loser.cards, loser.count);
    phase_ = Phase::Over;
    events.add(HandOver{toMove_, points_});
    return;
  }
  if (!moveAgain) toMove_ = opponentOf(toMove_);
  phase_ = Phase::Move;
}

}  // namespace telva
