#include "screen/card_cursor.hpp"

#include <cstdint>

#include "screen/card_face.hpp"
#include "screen/hand_layout.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

// The slot an arrow key moves the card cursor to from `from`; the cursor stays where it is when
// there is nothing that way.
int slotAfterKey(int from, int count, const std::string& arrowKey) {
  if (arrowKey == key::kRight) return from >= count ? 1 : from + 1;
  if (arrowKey == key::kLeft) return from <= 1 ? count : from - 1;
  if (arrowKey == key::kUp) return from > kCardsPerRow ? from - kCardsPerRow : from;
  // Slots 22..28 are the last row a hand can have.
  if (arrowKey == key::kDown && from < 22 && from <= count - kCardsPerRow)
    return from + kCardsPerRow;
  return from;
}

}  // namespace

void drawCursor(Context& ctx, const std::string& arrowKey) {
  Console& con = ctx.con;
  HandView& view = ctx.state.view;
  const HandCards& hand = ctx.state.hand.table.player;
  const int from = view.cursor;
  const int to = slotAfterKey(from, hand.count, arrowKey);

  con.setColor(color::kLightGrey, cardBackground(hand.cards[from]));
  drawCardFrame(con, slotRow(view, from), slotColumn(view, from));
  // Left from the first card goes round to the last one as the last layout placed it.
  const bool roundToLast = arrowKey == key::kLeft && from <= 1;
  con.setColor(color::kWhite, cardBackground(hand.cards[to]));
  drawCardFrame(con, roundToLast ? view.lastCardRow : slotRow(view, to),
                roundToLast ? view.lastCardColumn : slotColumn(view, to));
  con.setColor(color::kLightGrey, color::kBlack);
  view.cursor = to;
  view.highlighted = to;
}

void drawCursorTo(Context& ctx, int slot) {
  Console& con = ctx.con;
  HandView& view = ctx.state.view;
  const HandCards& hand = ctx.state.hand.table.player;
  con.setColor(color::kLightGrey, cardBackground(hand.cards[view.cursor]));
  drawCardFrame(con, slotRow(view, view.cursor), slotColumn(view, view.cursor));
  con.setColor(color::kWhite, cardBackground(hand.cards[slot]));
  drawCardFrame(con, slotRow(view, slot), slotColumn(view, slot));
  con.setColor(color::kLightGrey, color::kBlack);
  view.cursor = slot;
  view.highlighted = slot;
}

namespace {

void drawSlotFrame(Context& ctx, int slot, int fg) {
  Console& con = ctx.con;
  HandView& view = ctx.state.view;
  con.setColor(fg, cardBackground(ctx.state.hand.table.player.cards[slot]));
  drawCardFrame(con, slotRow(view, slot), slotColumn(view, slot));
  con.setColor(color::kLightGrey, color::kBlack);
}

bool isFrameGlyph(std::uint8_t ch) {
  for (char g : {glyph::kTopLeft, glyph::kTopRight, glyph::kBottomLeft, glyph::kBottomRight,
                 glyph::kHorizontal, glyph::kVertical})
    if (ch == static_cast<std::uint8_t>(g)) return true;
  return false;
}

// Turns the frame cells of a card that still show the highlight grey again. Cards of the last
// rows share cells with the card in play and the bottom rows, which the computer's move may have
// drawn over since; those cells are left as they are.
void takeOffHighlight(Context& ctx, int slot) {
  Console& con = ctx.con;
  const int top = slotRow(ctx.state.view, slot);
  const int left = slotColumn(ctx.state.view, slot);
  for (int r = top; r < top + kCardHeight && r <= kScreenRows; ++r) {
    for (int c = left; c < left + kCardWidth; ++c) {
      const bool onFrame =
          r == top || r == top + kCardHeight - 1 || c == left || c == left + kCardWidth - 1;
      const Cell cell = con.screen().at(r, c);
      if (!onFrame || cell.fg != color::kWhite || !isFrameGlyph(cell.ch)) continue;
      con.setColor(color::kLightGrey, cell.bg);
      con.setCursor(r, c);
      con.putText(std::string(1, static_cast<char>(cell.ch)));
    }
  }
  con.setColor(color::kLightGrey, color::kBlack);
  ctx.state.view.highlighted.reset();
}

}  // namespace

void highlightFirstCard(Context& ctx) {
  const HandView& view = ctx.state.view;
  const int count = ctx.state.hand.table.player.count;
  if (view.highlighted && *view.highlighted >= 2 && *view.highlighted <= count)
    takeOffHighlight(ctx, *view.highlighted);
  if (count >= 1) {
    drawSlotFrame(ctx, 1, color::kWhite);
    ctx.state.view.highlighted = 1;
  }
}

}  // namespace telva
