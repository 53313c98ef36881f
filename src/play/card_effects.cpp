#include "play/card_effects.hpp"

namespace telva {
// Placeholder until the card effects land.
void applyCardEffect(Context&) {}
std::string computerColorChoice(GameState&) { return "R"; }
std::string currentColor(GameState&) { return {}; }
}  // namespace telva
