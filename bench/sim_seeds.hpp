#pragma once
// How telva-sim seeds each part of a run: the deal of hand i, each player's own generator. The
// benchmarks that replay its hands seed them alike.

#include <cstdint>

#include "rules/random.hpp"

namespace telva {

// A seed of its own for each (run seed, number, role): one step of SplitMix64 each.
inline std::uint64_t seedFor(std::uint64_t seed, std::uint64_t number, std::uint64_t role) {
  std::uint64_t state = seed;
  state = splitMix(state) ^ number;
  state = splitMix(state) ^ role;
  return splitMix(state);
}

}  // namespace telva
