#pragma once
// What must hold after every key whatever the player types, checked by the key fuzzer and the
// soak run. Each check returns what is broken, or an empty text when all is well.

#include <string>

#include "game/state.hpp"
#include "console/screen.hpp"

namespace telva::fuzz {

// After any key the game takes: hand counts and cards, the deck index, the text cursor, and a
// board that never scrolled.
std::string checkAfterKey(const GameState& state, const Screen& screen);

// True while the screen shows the player's turn prompt (and not a hand's results).
bool atTurnPrompt(const Screen& screen);

// While the game waits for a key at the player's turn: the card cursor is on a card, that card's
// frame is the only one highlighted, and the text cursor stands on its corner.
std::string checkAtTurnPrompt(const GameState& state, const Screen& screen);

// Top-left corner of the card in a slot of the player's hand (rows of seven).
int slotRow(int slot);
int slotColumn(int slot);

}  // namespace telva::fuzz
