#include "play/play_card.hpp"

namespace telva {
// Placeholder until the card rules land.
void playSelectedCard(Context&, int) {}
}  // namespace telva
