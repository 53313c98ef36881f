#pragma once
// What a side may do in a hand (actions), where the hand stands (its phase) and what happened
// (events): values that pass between the hand, its players and its presenters.

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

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
  bool operator==(const CardPlayed&) const = default;
};
struct ColourNamed {
  Side side;
  Colour colour;
  bool operator==(const ColourNamed&) const = default;
};
struct DrawStarted {  // a side draws instead of playing; the deck and the card follow
  Side side;
  bool operator==(const DrawStarted&) const = default;
};
struct DeckRenewed {
  bool operator==(const DeckRenewed&) const = default;
};
struct CardDrawn {
  Side side;
  bool took;     // false: a full hand takes no card
  bool penalty;  // one card of a Draw Two's or Wild Draw Four's penalty
  bool operator==(const CardDrawn&) const = default;
};
struct PenaltyCard {  // the next card of a penalty of `cards` is to be drawn
  Side drawer;
  int cards;
  bool operator==(const PenaltyCard&) const = default;
};
struct PenaltyTaken {
  Side drawer;
  int cards;
  bool afterWild;  // the penalty of a Wild Draw Four, whose colour was named first
  bool operator==(const PenaltyTaken&) const = default;
};
struct Passed {
  Side side;
  bool operator==(const Passed&) const = default;
};
struct HandOver {
  Side winner;
  int points;  // left in the loser's hand
  bool operator==(const HandOver&) const = default;
};
using Event = std::variant<CardPlayed, ColourNamed, DrawStarted, DeckRenewed, CardDrawn,
                           PenaltyCard, PenaltyTaken, Passed, HandOver>;

// The events of one action: at most a play, its colour and the end of the hand, or a draw's
// three and a penalty's end. Fixed in size, so that playing a hand allocates nothing.
class Events {
 public:
  static constexpr int kMost = 6;
  void add(const Event& e) { events_[static_cast<std::size_t>(count_++)] = e; }
  // An event of a known kind, as the hand machine makes them: put in place, with no look at the
  // kind of what the place held.
  template <class E>
  void add(const E& e) {
    events_[static_cast<std::size_t>(count_++)].template emplace<E>(e);
  }
  const Event* begin() const { return events_.data(); }
  const Event* end() const { return events_.data() + count_; }
  int size() const { return count_; }
  const Event& operator[](int i) const { return events_[static_cast<std::size_t>(i)]; }

 private:
  std::array<Event, kMost> events_{};
  int count_ = 0;
};

// One thing done in the hand, as both sides saw it: the event, with who was to move, in which
// phase, on which card in play and colour to follow. The record keeps the events of what was
// done (onRecord); a card drawn is in it only as a draw, since its drawer alone sees the card. The
// strong computer reads the opponent's hand from these.
struct SeenMove {
  Side side = Side::Player;
  Phase phase = Phase::Move;
  CardCode inPlay = 0;  // the card in play and the colour to follow before it
  std::optional<Colour> colour;
  Event event = Passed{Side::Player};

  template <class E>
  const E* as() const {
    return std::get_if<E>(&event);
  }
  template <class E>
  bool is() const {
    return std::holds_alternative<E>(event);
  }
  bool operator==(const SeenMove&) const = default;
};

// The events the record keeps: a card played, a colour named, a card drawn, a pass and the
// deck's renewal. The others only pace the telling (a draw begun, the next card of a penalty, the
// penalty taken) or end the hand, and add nothing a side could read from them.
constexpr bool onRecord(const Event& e) {
  return std::holds_alternative<CardPlayed>(e) || std::holds_alternative<ColourNamed>(e) ||
         std::holds_alternative<CardDrawn>(e) || std::holds_alternative<Passed>(e) ||
         std::holds_alternative<DeckRenewed>(e);
}

// onRecord for an event of a known kind, as the hand machine makes them.
template <class E>
inline constexpr bool kOnRecord = onRecord(Event{std::in_place_type<E>});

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

}  // namespace telva
