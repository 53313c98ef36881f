#pragma once
// The game's random source: the same sequence for a seed on every machine, so a seeded run can
// be replayed and a headless run deals the same hands as the game.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace telva {

// A small, fast generator for the computer's own choices (its made-up tables, a random player's
// cards): SplitMix64, one step a number.
inline std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// A uniform number below n (n at most 2^32) from one step of the generator.
inline std::uint32_t below(std::uint64_t& state, std::uint32_t n) {
  const std::uint64_t r = splitMix(state) >> 32;
  return static_cast<std::uint32_t>((r * n) >> 32);
}

class UnitRandom {
 public:
  // 53 random bits scaled into [0, 1).
  double next() {
    stateText_.clear();
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
  }
  void seed(std::uint64_t seed) {
    stateText_.clear();
    engine_.seed(seed);
  }
  // The generator's whole state as text (the C++ library's own form), to keep a run; and set back
  // from such text exactly. False, and nothing changed, for text that is no state of a seeded
  // generator as this library writes it.
  std::string state() const;
  bool setState(std::string_view text);
  bool operator==(const UnitRandom& other) const { return engine_ == other.engine_; }

 private:
  std::mt19937_64 engine_{0};
  // The state as text, kept until the generator moves: a run is saved at every decision, and
  // its random source moves only when a game is dealt.
  mutable std::string stateText_;
};

}  // namespace telva
