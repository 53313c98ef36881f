#pragma once
// A player of one side. A player sees the hand only through a TableView, which holds what that
// side may know: its own hand, the card in play and the named colour, the cards played so far,
// how many cards the opponent holds and which colours it did not follow when it drew, what its
// own turn has come to (a draw made, a colour to name), and the record of the hand as both sides
// saw it. The opponent's cards, the order of the deck and the cards the opponent drew are not
// in it.

#include <optional>
#include <span>
#include <string_view>

#include "rules/hand.hpp"

namespace telva {

class TableView {
 public:
  TableView(const Table& table, Side side, TurnDraw drawn = TurnDraw::None,
            bool colourToName = false)
      : table_(table), side_(side), drawn_(drawn), colourToName_(colourToName) {}
  // The side to move's view of a hand under way.
  explicit TableView(const HandState& hand)
      : TableView(hand.table, hand.toMove(), hand.drawn(), hand.phase() == Phase::ColourToName) {
    seen_ = hand.seen();
  }

  Side side() const { return side_; }
  const HandCards& hand() const { return table_.hand(side_); }
  CardCode cardInPlay() const { return table_.cardInPlay; }
  std::optional<Colour> namedColour() const { return table_.namedColour; }
  // The colour to follow now (none while a wild card is in play with no colour named).
  std::optional<Colour> currentColour() const { return telva::currentColour(table_); }
  // What this side got from its draw this turn; None before it has drawn.
  TurnDraw drawn() const { return drawn_; }
  // The side played a wild card and has its colour still to name.
  bool colourToName() const { return colourToName_; }
  // Whether the card in `slot` of this side's hand may be played now.
  Verdict verdict(int slot) const { return judge(table_, side_, slot); }
  int opponentCount() const { return table_.hand(opponentOf(side_)).count; }
  const PlayedCards& played() const { return table_.played; }
  ColourSet opponentNotFollowed() const { return table_.notFollowedBy(opponentOf(side_)); }
  // Everything done in the hand so far as both sides saw it; empty for a view of a bare table.
  std::span<const SeenMove> seen() const { return seen_; }
  // The same view with the opponent's cards in it too: for a person who may turn cheat mode on,
  // never for a player of the computer.
  TableView withOpponentShown() const {
    TableView shown = *this;
    shown.opponentShown_ = true;
    return shown;
  }
  // The opponent's cards in a view that shows them; none in any other.
  const HandCards* opponentShown() const {
    return opponentShown_ ? &table_.hand(opponentOf(side_)) : nullptr;
  }

 private:
  const Table& table_;
  Side side_;
  TurnDraw drawn_;
  bool colourToName_;
  std::span<const SeenMove> seen_;
  bool opponentShown_ = false;
};

// What a player chose: an action the rules allow, or none when the player leaves the game.
using Decision = std::optional<Action>;

class Player {
 public:
  virtual ~Player() = default;
  virtual std::string_view name() const = 0;
  // The side's next action in the hand's phase: Play or Draw before a draw, Play or Pass after
  // it, NameColour for a wild card played without its colour. It must be one the rules allow.
  virtual Decision choose(const TableView& view) = 0;
  // A person at the keys may show the computer's cards on the screen (cheat mode): its view then
  // carries them. No player of the computer does.
  virtual bool mayCheat() const { return false; }
};

}  // namespace telva
