#pragma once
// The classic computer: a fixed order of preference over its own hand and the card in play.

#include "rules/player.hpp"

namespace telva {

// The slot the classic computer plays before drawing, or none when it must draw: the classic
// order (rules/hand_index.hpp) over its hand.
std::optional<int> classicCard(const TableView& view);
// After its draw it plays the drawn card when the rules accept it, else it passes.
std::optional<int> classicAfterDraw(const TableView& view);
// The colour it holds most of (classicColourOf in rules/hand_index.hpp).
Colour classicColour(const TableView& view);

// The action for a card chosen in the view's phase, or for none: a draw before the draw, a pass
// after it. A wild card goes with `colour`.
Action playOrDraw(const TableView& view, std::optional<int> slot, Colour colour);

class ClassicStrategy final : public Player {
 public:
  std::string_view name() const override { return "classic"; }
  Decision choose(const TableView& view) override;
};

// One classic computer for whoever needs it: it keeps nothing from one call to the next.
Player& classicComputer();

}  // namespace telva
