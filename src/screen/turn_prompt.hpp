#pragma once
// The turn prompt on the message row, in its two forms: before a draw, and "Play a card or Pass"
// after it. The keys in braces answer a click as well; the same pieces draw the line and tell
// which key a click on it stands for.

#include <span>

#include "console/console.hpp"
#include "rules/player.hpp"
#include "screen/board_drawn.hpp"
#include "screen/prompt_line.hpp"

namespace telva {

// Writes the form for the hand's phase (the prompt beep first when `sound` is on), and records it
// for clicks.
void showTurnPrompt(Console& con, BoardView& board, const TableView& table, bool sound);
std::span<const PromptPiece> turnPromptPieces(TurnPrompt form);

}  // namespace telva
