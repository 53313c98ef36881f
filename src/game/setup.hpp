#pragma once

#include "cards/context.hpp"

namespace telva {

// Deals a new game and draws its first board.
void setUpGame(Context& ctx);

}  // namespace telva
