#pragma once
// Fuzz inputs worth starting from: the keys of a bot playing whole hands from the fuzzer's seed,
// and a tour of the keys the player's turn knows.

#include <cstdint>
#include <vector>

namespace telva::fuzz {

std::vector<std::uint8_t> botInput(int hands, double mischief, std::uint64_t botSeed);
std::vector<std::uint8_t> keyTourInput();

}  // namespace telva::fuzz
