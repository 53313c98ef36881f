#pragma once
// A way of playing one side. A strategy sees the table only through a TableView, which holds what
// that side may know: its own hand, the card in play and the named colour, the cards played so
// far, how many cards the opponent holds and which colours it did not follow when it drew. The
// opponent's cards and the order of the deck are not in it.

#include <optional>
#include <string_view>

#include "rules/table.hpp"

namespace telva {

class TableView {
 public:
  TableView(const Table& table, Side side) : table_(table), side_(side) {}

  Side side() const { return side_; }
  const HandCards& hand() const { return table_.hand(side_); }
  CardCode cardInPlay() const { return table_.cardInPlay; }
  std::optional<Colour> namedColour() const { return table_.namedColour; }
  // The colour to follow now (none while a wild card is in play with no colour named).
  std::optional<Colour> currentColour() const { return telva::currentColour(table_); }
  // What this side got from its draw this turn; None before it has drawn.
  TurnDraw drawn() const { return table_.toMove == side_ ? table_.drawn : TurnDraw::None; }
  int opponentCount() const { return table_.hand(opponentOf(side_)).count; }
  const PlayedCards& played() const { return table_.played; }
  ColourSet opponentNotFollowed() const { return table_.notFollowedBy(opponentOf(side_)); }

 private:
  const Table& table_;
  Side side_;
};

class Strategy {
 public:
  virtual ~Strategy() = default;
  virtual std::string_view name() const = 0;
  // The slot of the hand to play, or none: before the draw that means draw, after it pass. The
  // slot must be one the rules accept.
  virtual std::optional<int> chooseCard(const TableView& view) = 0;
  // The colour to name for the wild card just played (it has left the hand).
  virtual Colour chooseColour(const TableView& view) = 0;
};

}  // namespace telva
