#include "screen/hand_layout.hpp"

#include <algorithm>

#include "screen/card_face.hpp"
#include "screen/layout.hpp"

namespace telva {

void layOutHand(Context& ctx) {
  Console& con = ctx.con;
  GameState& state = ctx.state;
  int row = con.cursorRow();
  // One stride before the first column, so the first step lands on column 1.
  int column = kHandLeftColumn - kCardColumnStride;
  // A hand has 28 slots; never read past them whatever the count says.
  const int count = std::min<int>(state.table.player.count, kHandCapacity);
  for (int i = 1; i <= count; ++i) {
    column += kCardColumnStride;
    if (column > kHandRightColumn) {
      column = kHandLeftColumn;
      row += kCardRowStride;
    }
    con.setCursor(row, column);
    drawCardFace(ctx, state.table.player.cards[i]);
    state.board.cells.card(row, column, static_cast<std::uint8_t>(i));
    con.setColor(color::kLightGrey, color::kBlack);
  }
  state.lastCardRow = static_cast<std::int16_t>(row);
  state.lastCardColumn = static_cast<std::int16_t>(column);
}

}  // namespace telva
