#pragma once

#include "cards/context.hpp"

namespace telva {

void titleScreen(Context& ctx);
void helpScreen(Context& ctx);

}  // namespace telva
