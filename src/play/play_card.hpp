#pragma once

#include "game/context.hpp"

namespace telva {

// Judges the card in `slot` of playerHand against the card in play; sets playRefused (-1 refused)
// and shows the refusal.
void playSelectedCard(Context& ctx, int slot);
// After a refusal: the board drawn again, with the wild colour label when a wild card is in play.
void showRefusedBoard(Context& ctx);
// The accepted card, the one under the card cursor, goes into play and takes effect.
void playAcceptedCard(Context& ctx);
// Writes the label of wildColor on row 24 again when a W or WD4 is in play (a full redraw loses
// it).
void restoreWildLabel(Context& ctx);

}  // namespace telva
