#include "screen/title_help.hpp"

namespace telva {
// Placeholder until the screen subsystem lands.
void titleScreen(Context&) {}
void helpScreen(Context&) {}
}  // namespace telva
