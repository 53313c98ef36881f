#pragma once
// A plain player: the first card of its hand the rules accept, else a draw and then a pass; for a
// wild card the colour it holds most of. The test bot plays this way at the keyboard.

#include "rules/strategy.hpp"

namespace telva {

class FirstLegalStrategy final : public Strategy {
 public:
  std::string_view name() const override { return "first"; }
  std::optional<int> chooseCard(const TableView& view) override;
  // Among equal counts the first of blue, green, red, yellow.
  Colour chooseColour(const TableView& view) override;
};

}  // namespace telva
