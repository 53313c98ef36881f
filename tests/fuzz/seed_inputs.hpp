#pragma once
// Fuzz inputs worth starting from: the keys of a bot playing whole hands from the fuzzer's seed,
// a tour of the keys the player's turn knows, and one of clicks.

#include <cstdint>
#include <vector>

namespace telva::fuzz {

std::vector<std::uint8_t> botInput(int hands, double mischief, std::uint64_t botSeed);
std::vector<std::uint8_t> keyTourInput();
// Clicks all over the screen from the first prompt on, then Esc.
std::vector<std::uint8_t> clickTourInput();

}  // namespace telva::fuzz
