#pragma once
// Players to measure the others against, ones that no strategy models: `random` plays a card the
// rules accept, picked at random (a wild card with a random colour), and draws, then passes, only
// when it has none; `noisy` plays as another player does, but as `random` with probability P
// at every choice.

#include <cstdint>
#include <memory>
#include <string>

#include "rules/player.hpp"

namespace telva {

class RandomStrategy final : public Player {
 public:
  explicit RandomStrategy(std::uint64_t seed) : state_(seed) {}
  std::string_view name() const override { return "random"; }
  Decision choose(const TableView& view) override;

 private:
  std::uint64_t state_;
};

// Plays as people often do, by habits of its own rather than the classic order with noise: the
// colour in play first, its card worth the most points; else a card of the same number or word;
// wild cards last of all, a Wild before a Wild Draw Four, and with only wild cards that go it
// keeps them and draws instead one time in two; one move in seven a card that goes picked at
// random; it names the colour it holds most, one time in five a colour at random.
class HumanLikeStrategy final : public Player {
 public:
  explicit HumanLikeStrategy(std::uint64_t seed) : state_(seed) {}
  std::string_view name() const override { return "human"; }
  Decision choose(const TableView& view) override;

 private:
  std::uint64_t state_;
};

class NoisyStrategy final : public Player {
 public:
  NoisyStrategy(std::unique_ptr<Player> base, double noise, std::uint64_t seed);
  std::string_view name() const override { return name_; }
  Decision choose(const TableView& view) override;

 private:
  std::unique_ptr<Player> base_;
  double noise_;
  std::uint64_t state_;
  RandomStrategy random_;
  std::string name_;
};

}  // namespace telva
