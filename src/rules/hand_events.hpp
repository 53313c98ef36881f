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

// One thing done in the hand as both sides saw it: who did it, in which phase, on which card in
// play and colour to follow. A card drawn is not in it, only that one was: its drawer alone sees
// it. The strong computer reads the opponent's hand from these.
struct SeenMove {
  enum class Kind : std::uint8_t {
    Played,       // `card` went into play
    Named,        // `named` for the wild card in play
    Drew,         // the turn's draw; `took`: a card went into the hand
    PenaltyDrew,  // one card of a penalty; `took` as for Drew
    Passed,
    Renewed,  // the deck came round again
  };
  Side side = Side::Player;
  Kind kind = Kind::Played;
  Phase phase = Phase::Move;
  bool took = false;
  CardCode card = 0;
  std::optional<Colour> named;
  CardCode inPlay = 0;  // the card in play and the colour to follow before it
  std::optional<Colour> colour;
  bool operator==(const SeenMove&) const = default;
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

}  // namespace telva
