#pragma once

#include "cards/context.hpp"

namespace telva {

// Plays one hand; returns when the player answers yes to "Play again?".
void turnLoop(Context& ctx);
// The computer's side of the loop: its choice, the animation, the refresh and the effect, repeated
// while it earns extra moves. Returns true when a hand ran empty.
bool computerMoves(Context& ctx);

}  // namespace telva
