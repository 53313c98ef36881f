#include "screen/hand_layout.hpp"

namespace telva {
// Placeholder until the screen subsystem lands.
void layOutHand(Context&) {}
}  // namespace telva
