#include "screen/card_cursor.hpp"

#include <cstdint>
#include <string>

#include "screen/card_face.hpp"
#include "screen/hand_layout.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

// The slot an arrow key moves the card cursor to from `from`; the cursor stays where it is when
// there is nothing that way.
int slotAfterKey(int from, int count, Key arrowKey) {
  if (arrowKey == key::kRight) return from >= count ? 1 : from + 1;
  if (arrowKey == key::kLeft) return from <= 1 ? count : from - 1;
  if (arrowKey == key::kUp) return from > kCardsPerRow ? from - kCardsPerRow : from;
  // Slots 22..28 are the last row a hand can have.
  if (arrowKey == key::kDown && from < 22 && from <= count - kCardsPerRow)
    return from + kCardsPerRow;
  return from;
}

// A card's frame in the current colour, recorded as the cursor's or not.
void drawFrame(Console& con, BoardDrawn& drawn, int row, int column, bool cursor) {
  drawCardFrame(con, row, column);
  drawn.board.cells.frame(row, column, cursor);
}

}  // namespace

void drawCursor(Console& con, BoardDrawn& drawn, const HandCards& hand, Key arrowKey) {
  HandView& view = drawn.view;
  const int from = view.cursor;
  const int to = slotAfterKey(from, hand.count, arrowKey);

  con.setColor(color::kLightGrey, cardBackground(hand.cards[from]));
  drawFrame(con, drawn, slotRow(view, from), slotColumn(view, from), false);
  // Left from the first card goes round to the last one as the last layout placed it.
  const bool roundToLast = arrowKey == key::kLeft && from <= 1;
  con.setColor(color::kWhite, cardBackground(hand.cards[to]));
  drawFrame(con, drawn, roundToLast ? view.lastCardRow : slotRow(view, to),
            roundToLast ? view.lastCardColumn : slotColumn(view, to), true);
  con.setColor(color::kLightGrey, color::kBlack);
  view.cursor = to;
  view.highlighted = to;
}

void drawCursorTo(Console& con, BoardDrawn& drawn, const HandCards& hand, int slot) {
  HandView& view = drawn.view;
  con.setColor(color::kLightGrey, cardBackground(hand.cards[view.cursor]));
  drawFrame(con, drawn, slotRow(view, view.cursor), slotColumn(view, view.cursor), false);
  con.setColor(color::kWhite, cardBackground(hand.cards[slot]));
  drawFrame(con, drawn, slotRow(view, slot), slotColumn(view, slot), true);
  con.setColor(color::kLightGrey, color::kBlack);
  view.cursor = slot;
  view.highlighted = slot;
}

namespace {

void drawSlotFrame(Console& con, BoardDrawn& drawn, CardCode card, int slot, int fg) {
  HandView& view = drawn.view;
  con.setColor(fg, cardBackground(card));
  drawFrame(con, drawn, slotRow(view, slot), slotColumn(view, slot), fg == color::kWhite);
  con.setColor(color::kLightGrey, color::kBlack);
}

// The frame's character at (dr, dc) from a card's top-left corner, on its frame.
char frameGlyphAt(int dr, int dc) {
  const bool top = dr == 0;
  const bool bottom = dr == kCardHeight - 1;
  if (top || bottom) {
    if (dc == 0) return top ? glyph::kTopLeft : glyph::kBottomLeft;
    if (dc == kCardWidth - 1) return top ? glyph::kTopRight : glyph::kBottomRight;
    return glyph::kHorizontal;
  }
  return glyph::kVertical;
}

// Turns the frame of the highlighted card grey again. Cards of the last rows share cells with the
// card in play and the bottom rows, which the computer's move may have drawn over since: the
// board's record of the cells that still show the cursor's frame leaves those as they are.
void takeOffHighlight(Console& con, BoardDrawn& drawn, CardCode card, int slot) {
  const int top = slotRow(drawn.view, slot);
  const int left = slotColumn(drawn.view, slot);
  con.setColor(color::kLightGrey, cardBackground(card));
  for (int r = top; r < top + kCardHeight && r <= kScreenRows; ++r) {
    for (int c = left; c < left + kCardWidth; ++c) {
      const bool onFrame =
          r == top || r == top + kCardHeight - 1 || c == left || c == left + kCardWidth - 1;
      if (!onFrame || !drawn.board.cells.showsCursorFrame(r, c)) continue;
      con.setCursor(r, c);
      con.putText(std::string(1, frameGlyphAt(r - top, c - left)));
    }
  }
  drawn.board.cells.frame(top, left, false);
  con.setColor(color::kLightGrey, color::kBlack);
  drawn.view.highlighted.reset();
}

}  // namespace

void toFirstCard(Console& con, HandView& view) {
  view.cursor = 1;
  con.setCursor(view.topRow, view.leftColumn);
}

void highlightFirstCard(Console& con, BoardDrawn& drawn, const HandCards& hand) {
  const HandView& view = drawn.view;
  const int count = hand.count;
  if (view.highlighted && *view.highlighted >= 2 && *view.highlighted <= count)
    takeOffHighlight(con, drawn, hand.cards[*view.highlighted], *view.highlighted);
  if (count >= 1) {
    drawSlotFrame(con, drawn, hand.cards[1], 1, color::kWhite);
    drawn.view.highlighted = 1;
  }
}

}  // namespace telva
