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
void drawFrame(Context& ctx, int row, int column, bool cursor) {
  drawCardFrame(ctx.con, row, column);
  ctx.drawn.board.cells.frame(row, column, cursor);
}

}  // namespace

void drawCursor(Context& ctx, const HandCards& hand, Key arrowKey) {
  Console& con = ctx.con;
  HandView& view = ctx.drawn.view;
  const int from = view.cursor;
  const int to = slotAfterKey(from, hand.count, arrowKey);

  con.setColor(color::kLightGrey, cardBackground(hand.cards[from]));
  drawFrame(ctx, slotRow(view, from), slotColumn(view, from), false);
  // Left from the first card goes round to the last one as the last layout placed it.
  const bool roundToLast = arrowKey == key::kLeft && from <= 1;
  con.setColor(color::kWhite, cardBackground(hand.cards[to]));
  drawFrame(ctx, roundToLast ? view.lastCardRow : slotRow(view, to),
            roundToLast ? view.lastCardColumn : slotColumn(view, to), true);
  con.setColor(color::kLightGrey, color::kBlack);
  view.cursor = to;
  view.highlighted = to;
}

void drawCursorTo(Context& ctx, const HandCards& hand, int slot) {
  Console& con = ctx.con;
  HandView& view = ctx.drawn.view;
  con.setColor(color::kLightGrey, cardBackground(hand.cards[view.cursor]));
  drawFrame(ctx, slotRow(view, view.cursor), slotColumn(view, view.cursor), false);
  con.setColor(color::kWhite, cardBackground(hand.cards[slot]));
  drawFrame(ctx, slotRow(view, slot), slotColumn(view, slot), true);
  con.setColor(color::kLightGrey, color::kBlack);
  view.cursor = slot;
  view.highlighted = slot;
}

namespace {

void drawSlotFrame(Context& ctx, CardCode card, int slot, int fg) {
  Console& con = ctx.con;
  HandView& view = ctx.drawn.view;
  con.setColor(fg, cardBackground(card));
  drawFrame(ctx, slotRow(view, slot), slotColumn(view, slot), fg == color::kWhite);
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
void takeOffHighlight(Context& ctx, CardCode card, int slot) {
  Console& con = ctx.con;
  const int top = slotRow(ctx.drawn.view, slot);
  const int left = slotColumn(ctx.drawn.view, slot);
  con.setColor(color::kLightGrey, cardBackground(card));
  for (int r = top; r < top + kCardHeight && r <= kScreenRows; ++r) {
    for (int c = left; c < left + kCardWidth; ++c) {
      const bool onFrame =
          r == top || r == top + kCardHeight - 1 || c == left || c == left + kCardWidth - 1;
      if (!onFrame || !ctx.drawn.board.cells.showsCursorFrame(r, c)) continue;
      con.setCursor(r, c);
      con.putText(std::string(1, frameGlyphAt(r - top, c - left)));
    }
  }
  ctx.drawn.board.cells.frame(top, left, false);
  con.setColor(color::kLightGrey, color::kBlack);
  ctx.drawn.view.highlighted.reset();
}

}  // namespace

void toFirstCard(Context& ctx) {
  ctx.drawn.view.cursor = 1;
  ctx.con.setCursor(ctx.drawn.view.topRow, ctx.drawn.view.leftColumn);
}

void highlightFirstCard(Context& ctx, const HandCards& hand) {
  const HandView& view = ctx.drawn.view;
  const int count = hand.count;
  if (view.highlighted && *view.highlighted >= 2 && *view.highlighted <= count)
    takeOffHighlight(ctx, hand.cards[*view.highlighted], *view.highlighted);
  if (count >= 1) {
    drawSlotFrame(ctx, hand.cards[1], 1, color::kWhite);
    ctx.drawn.view.highlighted = 1;
  }
}

}  // namespace telva
