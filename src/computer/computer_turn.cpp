#include "computer/computer_turn.hpp"

namespace telva {
// Placeholder until the computer player lands.
int chooseComputerCard(GameState&) { return 0; }
void computerTurn(Context&) {}
}  // namespace telva
