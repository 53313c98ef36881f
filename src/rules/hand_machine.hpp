#pragma once
// The hand's turn, written once: what each action does in its phase, the colour a wild card names,
// the penalty cards, who moves next and when the hand is over. HandMachine keeps the phase; the
// cards are its derived class's, reached through a few plain operations, so that the game's hand
// (the table, every event told) and the strong computer's play-outs (bit masks, nothing told)
// play by the same code:
//
//   Verdict verdictFor(Side, int slot) const;   CardCode cardAt(Side, int slot) const;
//   void putInPlay(Side, int slot);             Effect effectNow(Side mover) const;
//   void setNamedColour(Colour);                void noteDrawOf(Side);
//   DrawResult drawFor(Side);                   int heldBy(Side) const;
//   int pointsIn(Side) const;                   bool wildInPlay() const;
//
// An event sink takes add(const Event&); a sink that keeps nothing costs nothing. The moves are
// inlined into their callers: a play-out makes millions of them a move.

#include <optional>
#include <stdexcept>
#include <variant>

#include "rules/deck.hpp"
#include "rules/hand_events.hpp"
#include "rules/judge.hpp"

namespace telva {

// An action the rules do not allow: the fault of the player that chose it. Out of line, so that
// the moves stay small enough for a play-out to inline.
[[noreturn, gnu::cold, gnu::noinline]] inline void refuseAction(const char* why) {
  throw std::logic_error(why);
}

// Takes the events and keeps none: inlined, nothing of them is even made.
struct NoEvents {
  template <typename E>
  void add(const E&) {}
};

template <class Cards>
class HandMachine {
 public:
  Phase phase() const { return phase_; }
  Side toMove() const { return toMove_; }
  // What the side to move got from its draw this turn (None before it drew).
  TurnDraw drawn() const { return drawn_; }
  bool over() const { return phase_ == Phase::Over; }
  // Over: the winner and the points left in the loser's hand.
  Side winner() const { return toMove_; }
  int points() const { return points_; }
  // Penalty: the cards still to draw, of how many; after it the last penalty's size stays.
  int penaltyLeft() const { return penaltyLeft_; }
  int penaltyCards() const { return penaltyCards_; }

  // Carries out an action of the side to move in its phase; one the rules do not allow there is a
  // fault of the player that chose it: std::logic_error.
  template <class Sink>
  void step(const Action& action, Sink& events) {
    const bool choosing = phase_ == Phase::Move || phase_ == Phase::AfterDraw;
    if (const Play* p = std::get_if<Play>(&action); p && choosing) {
      playCard(p->slot, p->colour, events);
    } else if (std::holds_alternative<Draw>(action) && phase_ == Phase::Move) {
      draw(events);
    } else if (std::holds_alternative<Draw>(action) && phase_ == Phase::Penalty) {
      takePenaltyCard(events);
    } else if (std::holds_alternative<Pass>(action) && phase_ == Phase::AfterDraw) {
      pass(events);
    } else if (const NameColour* n = std::get_if<NameColour>(&action);
               n && phase_ == Phase::ColourToName && n->colour != Colour::Wild) {
      nameColour(n->colour, events);
    } else {
      refuseAction("an action the rules do not allow in this phase of the hand");
    }
  }

  // The moves themselves, for a caller that knows the phase (the strong computer's play-outs).
  // Play the card in `slot`; a wild card's colour with it, or the phase asks for one.
  template <class Sink>
  [[gnu::always_inline]] void playCard(int slot, std::optional<Colour> colour, Sink& events) {
    if (cards().verdictFor(toMove_, slot) != Verdict::Accepted)
      refuseAction("a card the rules refuse was played");
    if (colour == Colour::Wild) refuseAction("Wild named as a colour to follow");
    events.add(CardPlayed{toMove_, slot, cards().cardAt(toMove_, slot)});
    cards().putInPlay(toMove_, slot);
    drawn_ = TurnDraw::None;
    const Effect effect = cards().effectNow(toMove_);
    if (effect.nameColour) {
      if (!colour) {
        phase_ = Phase::ColourToName;
        return;
      }
      named(*colour, events);
    }
    afterEffect(effect, events);
  }
  // The colour for the wild card just played, and then its effect.
  template <class Sink>
  [[gnu::always_inline]] void nameColour(Colour c, Sink& events) {
    named(c, events);
    afterEffect(cards().effectNow(toMove_), events);
  }
  // The turn's draw instead of a card; the colour it would not or could not follow goes on the
  // record the other side may read.
  template <class Sink>
  [[gnu::always_inline]] void draw(Sink& events) {
    cards().noteDrawOf(toMove_);
    events.add(DrawStarted{toMove_});
    drawn_ = drawOne(toMove_, false, events) ? TurnDraw::Took : TurnDraw::HandFull;
    phase_ = Phase::AfterDraw;
  }
  template <class Sink>
  [[gnu::always_inline]] void pass(Sink& events) {
    events.add(Passed{toMove_});
    endMove(false, events);
  }
  template <class Sink>
  [[gnu::always_inline]] void takePenaltyCard(Sink& events) {
    events.add(PenaltyCard{toMove_, penaltyCards_});
    drawOne(toMove_, true, events);
    if (--penaltyLeft_ > 0) return;
    const Side drawer = toMove_;
    events.add(PenaltyTaken{drawer, penaltyCards_, cards().wildInPlay()});
    toMove_ = opponentOf(drawer);
    endMove(true, events);
  }

 protected:
  // The card in play has been played and its colour named: the penalty it gives, or the move's
  // end.
  template <class Sink>
  [[gnu::always_inline]] void afterEffect(const Effect& effect, Sink& events) {
    if (effect.draws > 0) {
      phase_ = Phase::Penalty;
      penaltyLeft_ = penaltyCards_ = effect.draws;
      toMove_ = effect.drawer;
      return;
    }
    endMove(effect.moveAgain, events);
  }

  // The hand is over, `winner` has gone out: its score, the points left in the loser's hand,
  // worked out here and nowhere else.
  [[gnu::always_inline]] void declareWinner(Side winner) {
    toMove_ = winner;
    points_ = cards().pointsIn(opponentOf(winner));
    phase_ = Phase::Over;
  }

  Phase phase_ = Phase::Move;
  Side toMove_ = Side::Player;
  TurnDraw drawn_ = TurnDraw::None;
  int penaltyLeft_ = 0;  // Penalty: cards still to draw, of penaltyCards_
  int penaltyCards_ = 0;
  int points_ = 0;

 private:
  Cards& cards() { return static_cast<Cards&>(*this); }

  template <class Sink>
  [[gnu::always_inline]] void named(Colour c, Sink& events) {
    cards().setNamedColour(c);
    events.add(ColourNamed{toMove_, c});
  }

  // The draw, by the rules' draw rule: true when a card went into the hand.
  template <class Sink>
  [[gnu::always_inline]] bool drawOne(Side side, bool penalty, Sink& events) {
    const DrawResult r = cards().drawFor(side);
    if (r.renewed) events.add(DeckRenewed{});
    events.add(CardDrawn{side, r.took, penalty});
    return r.took;
  }

  // The mover's move is over: it has gone out, moves again (as long as it holds cards), or the
  // other side moves.
  template <class Sink>
  [[gnu::always_inline]] void endMove(bool moveAgain, Sink& events) {
    drawn_ = TurnDraw::None;
    if (cards().heldBy(toMove_) <= 0) {
      declareWinner(toMove_);
      events.add(HandOver{toMove_, points_});
      return;
    }
    if (!moveAgain) toMove_ = opponentOf(toMove_);
    phase_ = Phase::Move;
  }
};

}  // namespace telva
