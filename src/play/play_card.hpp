#pragma once

#include "cards/context.hpp"
#include "rules/judge.hpp"

namespace telva {

// Judges the card in `slot` of the player's hand against the card in play and shows a refusal.
Verdict playSelectedCard(Context& ctx, int slot);
// After a refusal: the board drawn again, with the wild colour label when a wild card is in play.
void showRefusedBoard(Context& ctx);
// The accepted card, the one under the card cursor, goes into play and takes effect. True when
// the player moves again.
bool playAcceptedCard(Context& ctx);
// Writes the label of the named colour on row 24 again when a wild card is in play (a full
// redraw loses it).
void restoreWildLabel(Context& ctx);

}  // namespace telva
