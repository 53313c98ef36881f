/*
 * Turns slot numbers of the hand into screen cells and back, and draws the cards there. A layout
 * draws card by card and records in BoardDrawn where each one went, while the slot functions
 * compute from the view's origin alone. The two agree only for a layout that starts at that
 * origin.
 */
#include "screen/hand_layout.hpp"

#include <algorithm>

#include "screen/card_face.hpp"
#include "screen/layout.hpp"

namespace telva {

int slotRow(const HandView& view, int slot) {
  // Slots count from 1, hence the subtraction: slot 8 gives 7 / 7 = 1, one stride below the top
  // row.
  return view.topRow + kCardRowStride * ((slot - 1) / kCardsPerRow);
}

int slotColumn(const HandView& view, int slot) {
  return view.leftColumn + kCardColumnStride * ((slot - 1) % kCardsPerRow);
}

std::optional<int> slotAt(const HandView& view, int count, int row, int column) {
  for (int slot = 1; slot <= count && slot <= kHandCapacity; ++slot) {
    const int r = slotRow(view, slot);
    const int c = slotColumn(view, slot);
    // A card is 9 cells wide in a stride of 11, so the two columns between neighbours belong to no
    // slot.
    if (row >= r && row < r + kCardHeight && column >= c && column < c + kCardWidth) return slot;
  }
  return std::nullopt;
}

void drawHandCard(Console& con, BoardDrawn& drawn, CardCode code, int row, int column, bool marks) {
  drawCardFace(con, code, row, column, marks);
  // The hand's first card carries the card cursor after every layout.
  if (row != drawn.view.topRow || column != drawn.view.leftColumn) return;
  con.setColor(color::kWhite, cardBackground(code));
  drawCardFrame(con, row, column);
  drawn.board.cells.frame(row, column, true);
  drawn.view.highlighted = 1;
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(row, column);
}

void layOutCards(Console& con, BoardDrawn& drawn, const HandCards& cards, int row, bool marks) {
  HandView& view = drawn.view;
  // One stride before the first column, so the first step lands on column 1.
  int column = kHandLeftColumn - kCardColumnStride;
  // A hand has 28 slots; never read past them whatever the count says.
  const int count = std::min<int>(cards.count, kHandCapacity);
  for (int i = 1; i <= count; ++i) {
    column += kCardColumnStride;
    // The seventh card stands at column 67; the next step gives 78, which wraps to column 1 six
    // rows down.
    if (column > kHandRightColumn) {
      column = kHandLeftColumn;
      row += kCardRowStride;
    }
    drawn.board.cells.card(row, column, static_cast<std::uint8_t>(i));
    drawHandCard(con, drawn, cards.cards[i], row, column, marks);
  }
  view.lastCardRow = row;
  view.lastCardColumn = column;
}

void layOutHand(Console& con, BoardDrawn& drawn, const HandCards& hand, bool marks) {
  layOutCards(con, drawn, hand, drawn.view.topRow, marks);
}

}  // namespace telva
