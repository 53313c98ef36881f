#pragma once
// The easy computer, for beginners and children: it plays as someone new to the game does. It
// plays the first card of its hand that goes (a wild card as gladly as any, and soonest), names
// the colour of the first coloured card it holds, now and then overlooks a card that would go and
// draws instead, and plays a card it drew when that card goes.

#include <cstdint>

#include "rules/player.hpp"

namespace telva {

struct EasySettings {
  double overlook = 0.05;  // how often it draws though a card of its hand would go
};

class EasyStrategy final : public Player {
 public:
  explicit EasyStrategy(std::uint64_t seed = 1, EasySettings settings = {})
      : settings_(settings), random_(seed) {}
  std::string_view name() const override { return "easy"; }
  Decision choose(const TableView& view) override;

  // Its random source is all it keeps from one decision to the next.
  std::uint64_t state() const { return random_; }
  void restore(std::uint64_t state) { random_ = state; }

 private:
  EasySettings settings_;
  std::uint64_t random_;
};

}  // namespace telva
