#pragma once

#include <optional>
#include <string>

#include "cards/context.hpp"

namespace telva {

enum class TurnOutcome {
  Played,
  PlayedMovesAgain,  // the card gives the player another move
  Passed,
  Quit,  // Esc: the player leaves the game
};

// The player's turn: prompt, keys, until a card is accepted, the player passes or quits.
TurnOutcome playerTurn(Context& ctx);
void showTurnPrompt(Context& ctx);

// What a click at the turn prompt stands for: a key (Enter on the card under the cursor, End on
// the card in play, the keys the prompt shows), or a card of the hand to move the cursor to.
struct TurnClick {
  std::string key;  // empty when the click picks a card
  int slot = 0;     // the card to move the card cursor to; 0 with a key
};
// None for a click on nothing the prompt binds.
std::optional<TurnClick> turnClickAt(const GameState& state, Click at);

}  // namespace telva
