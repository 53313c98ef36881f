#pragma once

#include "screen/context.hpp"

namespace telva {

void titleScreen(Context& ctx);
void helpScreen(Context& ctx);

}  // namespace telva
