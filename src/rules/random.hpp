#pragma once
// The game's random source: the same sequence for a seed on every machine, so a seeded run can
// be replayed and a headless run deals the same hands as the game.

#include <cstdint>
#include <random>

namespace telva {

class UnitRandom {
 public:
  // 53 random bits scaled into [0, 1).
  double next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  void seed(std::uint64_t seed) { engine_.seed(seed); }

 private:
  std::mt19937_64 engine_{0};
};

}  // namespace telva
