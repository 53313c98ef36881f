#pragma once
// A plain player: the first card of its hand the rules accept, else a draw and then a pass; for a
// wild card the colour it holds most of. The test bot plays this way at the keyboard.

#include "rules/player.hpp"

namespace telva {

class FirstLegalStrategy final : public Player {
 public:
  std::string_view name() const override { return "first"; }
  Decision choose(const TableView& view) override;
};

// The first slot of the hand the rules accept now, or none.
std::optional<int> firstLegalCard(const TableView& view);
// The colour it holds most of; among equal counts the first of blue, green, red, yellow.
Colour firstLegalColour(const TableView& view);

}  // namespace telva
