#pragma once
// The board: header, hand, card in play, the computer's line and the key legend.

#include "rules/hand.hpp"
#include "rules/player.hpp"
#include "screen/context.hpp"

namespace telva {

// The table as the board shows it: the player's side, with the computer's cards for cheat mode
// to show while it is on.
TableView boardView(const HandState& hand);

void drawHeader(Console& con);
// The computer's line: its cards as the cheat setting shows them, and their count.
void drawPlayArea(Console& con, CardCells& cells, const Settings& settings, const TableView& table);
// The whole board again: the hand from its origin with the card cursor on its first card.
void redrawBoard(Context& ctx, const TableView& table);
// The card in play and the computer's line again, after the computer's move.
void refreshPlayArea(Console& con, CardCells& cells, const Settings& settings,
                     const TableView& table);
// Longer in the run's first game, when the player is new to the keys (the text game's legend
// stands as long).
inline constexpr double kFirstLegendSeconds = 5;
inline constexpr double kLaterLegendSeconds = 1;
void showKeyLegend(Console& con, bool firstGame);
// The label of a named colour on row 24.
void showWildLabel(Console& con, CardCells& cells, Colour colour);

}  // namespace telva
