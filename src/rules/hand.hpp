#pragma once
// One hand as the rules play it: the table, whose move it is and what that move may be (the
// phase), the actions a side may take, and apply(), which carries one out and says what happened
// as events. Everything the rules decide about a hand is decided here, once: who moves, what
// follows, what a card does, the draw, the deck's renewal, the penalty cards and the score. The
// terminal game, the page and the simulator differ only in who chooses the actions and who shows
// the events.

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

#include "rules/judge.hpp"
#include "rules/table.hpp"

namespace telva {

// Play the card in `slot` of the side's hand. A wild card's colour comes with it, or, left out,
// is named by the next action (the phase is then ColourToName).
struct Play {
  int slot = 0;
  std::optional<Colour> colour;
  bool operator==(const Play&) const = default;
};
// Draw a card: once a turn, instead of playing; and each card of a penalty.
struct Draw {
  bool operator==(const Draw&) const = default;
};
// After a draw, keep the turn's card and let the other side move.
struct Pass {
  bool operator==(const Pass&) const = default;
};
// The colour for the wild card just played.
struct NameColour {
  Colour colour = Colour::Red;
  bool operator==(const NameColour&) const = default;
};
using Action = std::variant<Play, Draw, Pass, NameColour>;

enum class Phase : std::uint8_t {
  Move,          // the side to move plays a card or draws
  AfterDraw,     // it drew this turn: it plays a card or passes
  ColourToName,  // it played a wild card without its colour
  Penalty,       // the side to move takes the penalty cards one by one
  Over,
};

// What happened, in the order it happened.
struct CardPlayed {
  Side side;
  int slot;  // the slot of the side's hand it was offered from
  CardCode card;
};
struct ColourNamed {
  Side side;
  Colour colour;
};
struct DrawStarted {  // a side draws instead of playing; the deck and the card follow
  Side side;
};
struct DeckRenewed {};
struct CardDrawn {
  Side side;
  bool took;     // false: a full hand takes no card
  bool penalty;  // one card of a Draw Two's or Wild Draw Four's penalty
};
struct PenaltyCard {  // the next card of a penalty of `cards` is to be drawn
  Side drawer;
  int cards;
};
struct PenaltyTaken {
  Side drawer;
  int cards;
  bool afterWild;  // the penalty of a Wild Draw Four, whose colour was named first
};
struct Passed {
  Side side;
};
struct HandOver {
  Side winner;
  int points;  // left in the loser's hand
};
using Event = std::variant<CardPlayed, ColourNamed, DrawStarted, DeckRenewed, CardDrawn,
                           PenaltyCard, PenaltyTaken, Passed, HandOver>;

// The events of one action: at most a play, its colour and the end of the hand, or a draw's
// three and a penalty's end. Fixed in size, so that playing a hand allocates nothing.
class Events {
 public:
  static constexpr int kMost = 6;
  void add(const Event& e) { events_[static_cast<std::size_t>(count_++)] = e; }
  const Event* begin() const { return events_.data(); }
  const Event* end() const { return events_.data() + count_; }
  int size() const { return count_; }
  const Event& operator[](int i) const { return events_[static_cast<std::size_t>(i)]; }

 private:
  std::array<Event, kMost> events_{};
  int count_ = 0;
};

// The actions open to the side to move: fixed in size, like Events.
class Actions {
 public:
  static constexpr int kMost = kHandCapacity * 4 + 1;
  void add(const Action& a) { actions_[static_cast<std::size_t>(count_++)] = a; }
  const Action* begin() const { return actions_.data(); }
  const Action* end() const { return actions_.data() + count_; }
  int size() const { return count_; }
  bool contains(const Action& a) const;

 private:
  std::array<Action, kMost> actions_{};
  int count_ = 0;
};

class HandState {
 public:
  HandState() = default;
  // A dealt table with `first` to move at the start of its turn.
  explicit HandState(const Table& dealt, Side first = Side::Player)
      : table(dealt), toMove_(first) {}
  // A position under way, for tests and the strong computer: `side` to move, having drawn or not.
  static HandState at(const Table& table, Side side, TurnDraw drawn = TurnDraw::None);
  // A hand whose card in play `mover` has just played, its colour and effect still to come.
  static HandState afterPlay(const Table& table, Side mover);

  // The cards. Only apply() changes them in play; a test or a new game may set them up.
  Table table;

  Phase phase() const { return phase_; }
  Side toMove() const { return toMove_; }
  // What the side to move got from its draw this turn (None before it drew).
  TurnDraw drawn() const { return drawn_; }
  bool over() const { return phase_ == Phase::Over; }
  // Over: the winner and the points left in the loser's hand.
  Side winner() const { return toMove_; }
  int points() const { return points_; }

  // Whether the side to move may play the card in `slot`, and why not.
  Verdict verdict(int slot) const { return judge(table, toMove_, slot); }
  Actions legalActions() const;
  // Carries out an action of the side to move; one the rules do not allow is a fault of the
  // player that chose it: std::logic_error.
  Events apply(const Action& action);

 private:
  void play(const Play& p, Events& events);
  void nameColour(Colour c, Events& events);
  void afterEffect(Events& events);
  void drawOne(Side side, bool penalty, Events& events);
  void takePenaltyCard(Events& events);
  void endMove(bool moveAgain, Events& events);

  Phase phase_ = Phase::Move;
  Side toMove_ = Side::Player;
  TurnDraw drawn_ = TurnDraw::None;
  int penaltyLeft_ = 0;  // Penalty: cards still to draw, of penaltyCards_
  int penaltyCards_ = 0;
  int points_ = 0;
};

}  // namespace telva
