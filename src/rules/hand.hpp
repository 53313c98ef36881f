#pragma once
// One hand as the rules play it: the table, whose move it is and what that move may be (the
// phase), the actions a side may take, and apply(), which carries one out and says what happened
// as events. Everything the rules decide about a hand is decided here, once: who moves, what
// follows, what a card does, the draw, the deck's renewal, the penalty cards and the score. The
// terminal game, the page and the simulator differ only in who chooses the actions and who shows
// the events.

#include <optional>
#include <string>
#include <vector>

#include "rules/hand_events.hpp"
#include "rules/hand_machine.hpp"
#include "rules/judge.hpp"

namespace telva {

// A hand as its parts, to keep it and set it back exactly (a saved run): the table and what the
// hand machine holds of the turn, and the record both sides saw.
struct HandParts {
  Table table;
  Phase phase = Phase::Move;
  Side toMove = Side::Player;
  TurnDraw drawn = TurnDraw::None;
  int penaltyLeft = 0;
  int penaltyCards = 0;
  int points = 0;
  std::vector<SeenMove> seen;
  bool operator==(const HandParts&) const = default;
};

class HandState : public HandMachine<HandState> {
 public:
  HandState() = default;
  // A dealt table with `first` to move at the start of its turn.
  explicit HandState(const Table& dealt, Side first = Side::Player) : table(dealt) {
    toMove_ = first;
    seen_.reserve(kUsualRecord);
  }
  // A position under way, for tests and the strong computer: `side` to move, having drawn or not.
  static HandState at(const Table& table, Side side, TurnDraw drawn = TurnDraw::None);
  // A hand whose card in play `mover` has just played, its colour and effect still to come.
  static HandState afterPlay(const Table& table, Side mover);
  // A hand `winner` has just gone out of, scored (for tests of what follows a hand).
  static HandState wonBy(const Table& table, Side winner);

  HandParts parts() const;
  // The hand of these parts, exactly, when play from a deal can have reached it; none for parts no
  // play makes (a deck that is not the game's, a card twice or missing, a count out of range, a
  // phase that cannot be, a record that does not match the cards), with `problem` saying why in a
  // few words.
  static std::optional<HandState> fromParts(HandParts parts, std::string& problem);

  // The cards. Only apply() changes them in play; a test or a new game may set them up.
  Table table;

  // Whether the side to move may play the card in `slot`, and why not.
  Verdict verdict(int slot) const { return judge(table, toMove_, slot); }
  Actions legalActions() const;
  // Carries out an action of the side to move; one the rules do not allow is a fault of the
  // player that chose it: std::logic_error.
  Events apply(const Action& action);
  // The same for a caller that shows nothing of what happened (the simulator's hands): the record
  // is kept all the same.
  void applyUnshown(const Action& action);
  // Everything done in the hand so far, as both sides saw it.
  const std::vector<SeenMove>& seen() const { return seen_; }

 private:
  friend class HandMachine<HandState>;
  // The action, its events to `events` when it is not null.
  void carryOut(const Action& action, Events* events);
  Verdict verdictFor(Side side, int slot) const { return judge(table, side, slot); }
  CardCode cardAt(Side side, int slot) const { return table.hand(side).cards[slot]; }
  void putInPlay(Side side, int slot) { playFromHand(table, side, slot); }
  Effect effectNow(Side mover) const { return effectOf(table.cardInPlay, mover); }
  void setNamedColour(Colour c) { table.namedColour = c; }
  void noteDrawOf(Side side) { noteDraw(table, side); }
  DrawResult drawFor(Side side) { return drawCard(table, side); }
  int heldBy(Side side) const { return table.hand(side).count; }
  int pointsIn(Side side) const {
    return handPoints(table.hand(side).cards, table.hand(side).count);
  }
  bool wildInPlay() const { return isWildCode(table.cardInPlay); }

  // Room for the record of nine hands in ten at once, so that it is not grown step by step.
  static constexpr std::size_t kUsualRecord = 128;
  std::vector<SeenMove> seen_;
};

}  // namespace telva
