#pragma once
// The turn prompt on the message row, in its two forms: before a draw, and "Play a card or Pass"
// after it. The keys in braces answer a click as well; the same pieces draw the line and tell
// which key a click on it stands for.

#include <span>

#include "screen/context.hpp"
#include "screen/prompt_line.hpp"

namespace telva {

// Writes the form for the hand's phase (the prompt beep first, with the beeps on), and records
// it for clicks.
void showTurnPrompt(Context& ctx, const TableView& table);
std::span<const PromptPiece> turnPromptPieces(TurnPrompt form);

}  // namespace telva
