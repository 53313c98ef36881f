#include "cards/card.hpp"

namespace telva {
// Placeholder until the cards subsystem lands.
std::string cardName(GameState&, CardCode) { return {}; }
int cardPoints(const std::string&) { return 0; }
int handPoints(GameState&, const Hand&, int) { return 0; }
bool isWildCode(CardCode) { return false; }
bool isNumberToken(const std::string&) { return false; }
}  // namespace telva
