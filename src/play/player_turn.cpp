#include "play/player_turn.hpp"

namespace telva {
// Placeholder until the player's turn lands.
TurnOutcome playerTurn(Context&) { return TurnOutcome::Passed; }
void showTurnPrompt(Context&) {}
}  // namespace telva
