#pragma once
// One fuzz input: its bytes become the player's keys (see key_stream.hpp) for a whole run of the
// game from a fixed seed on the scripted console, with the invariants checked after every key
// and at every turn prompt, and the run's ending checked at the end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/run.hpp"

namespace telva::fuzz {

inline constexpr std::uint64_t kFuzzSeed = 1;

struct FuzzResult {
  std::string problem;  // empty when every invariant held and the run ended as it may
  long keys = 0;        // keys the game took
  int hands = 0;        // hands played to their end
  RunOutcome outcome;
};

FuzzResult fuzzOneInput(const std::uint8_t* data, std::size_t size);

// A short name for an input, for the file it is saved in.
std::string inputHash(const std::uint8_t* data, std::size_t size);

}  // namespace telva::fuzz
