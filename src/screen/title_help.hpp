#pragma once

#include "screen/context.hpp"

namespace telva {

// How long the title stands: shorter for a fast start. The text game keeps the same pause.
inline constexpr double kTitleSeconds = 5;
inline constexpr double kFastTitleSeconds = 3;

void titleScreen(Context& ctx);
void helpScreen(Context& ctx);

}  // namespace telva
