#pragma once
// What a computer player keeps from one decision to the next, as one line of text, for a run
// saved and taken up again: the strong computer's random source and its whole belief, the easy
// one's random source. A computer given back what it wrote decides as it would have gone on.

#include <optional>
#include <string>
#include <string_view>

#include "rules/strong.hpp"

namespace telva {

std::string formatStrongState(const StrongState& state);
// The state written by formatStrongState, over `into` (whose belief keeps its settings); false,
// and `into` as it was, for any other text.
bool readStrongState(std::string_view text, StrongState& into);

}  // namespace telva
