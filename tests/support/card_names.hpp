#pragma once
// Cards and colours named as a test reads them, with no console.

#include <optional>
#include <string>

#include "rules/card.hpp"

namespace telva::testing {

// The code of a card by colour letter ('B', 'G', 'R', 'Y'; any for wild cards) and value token
// ("0".."9", "D2", "R", "S", "W", "WD4"); copy 2 picks the second card of a pair.
CardCode code(char colour, const std::string& token, int copy = 1);

// The colour a letter names ("B", "G", "R", "Y"); none for any other text, "" included.
std::optional<Colour> colourNamed(const std::string& letter);

}  // namespace telva::testing
