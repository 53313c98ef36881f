#include "screen/hand_layout.hpp"

#include <algorithm>

#include "screen/card_face.hpp"
#include "screen/layout.hpp"

namespace telva {

int slotRow(const HandView& view, int slot) {
  return view.topRow + kCardRowStride * ((slot - 1) / kCardsPerRow);
}

int slotColumn(const HandView& view, int slot) {
  return view.leftColumn + kCardColumnStride * ((slot - 1) % kCardsPerRow);
}

std::optional<int> slotAt(const HandView& view, int count, int row, int column) {
  for (int slot = 1; slot <= count && slot <= kHandCapacity; ++slot) {
    const int r = slotRow(view, slot);
    const int c = slotColumn(view, slot);
    if (row >= r && row < r + kCardHeight && column >= c && column < c + kCardWidth) return slot;
  }
  return std::nullopt;
}

void layOutCards(Context& ctx, const HandCards& cards, int row) {
  HandView& view = ctx.drawn.view;
  // One stride before the first column, so the first step lands on column 1.
  int column = kHandLeftColumn - kCardColumnStride;
  // A hand has 28 slots; never read past them whatever the count says.
  const int count = std::min<int>(cards.count, kHandCapacity);
  for (int i = 1; i <= count; ++i) {
    column += kCardColumnStride;
    if (column > kHandRightColumn) {
      column = kHandLeftColumn;
      row += kCardRowStride;
    }
    ctx.drawn.board.cells.card(row, column, static_cast<std::uint8_t>(i));
    drawCardFace(ctx, cards.cards[i], row, column);
  }
  view.lastCardRow = row;
  view.lastCardColumn = column;
}

void layOutHand(Context& ctx, const HandCards& hand) {
  layOutCards(ctx, hand, ctx.drawn.view.topRow);
}

}  // namespace telva
