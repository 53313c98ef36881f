#pragma once

#include "game/context.hpp"

namespace telva {

void titleScreen(Context& ctx);
void helpScreen(Context& ctx);

}  // namespace telva
