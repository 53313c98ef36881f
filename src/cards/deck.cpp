#include "cards/deck.hpp"

#include <string>

#include "cards/layout.hpp"
#include "console/faults.hpp"
#include "rules/deck.hpp"

namespace telva {

namespace {

constexpr double kDrawSeconds = 0.5;
constexpr int kDrawMessageBlanks = 40;
const std::string kDrawText = "Drawing a card . . . .";

}  // namespace

void shuffleDeck(Context& ctx, Deck& codes, int n) {
  if (n > kDeckSize) throw Fault(fault::kSubscript, "shuffleDeck past the end of the deck");
  telva::shuffleDeck(codes, n, ctx.con.random());
}

bool drawRenewsDeck(const Table& table, Side side) {
  return table.hand(side).count < kHandCapacity && deckRunOut(table);
}

bool drawFromDeck(Context& ctx, Side side) {
  Table& t = ctx.state.table;
  Console& con = ctx.con;
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  const bool takes = t.hand(side).count < kHandCapacity;
  if (drawRenewsDeck(t, side)) renewDeck(t);
  if (takes && t.nextDeckIndex < 1) throw Fault(fault::kSubscript, "drawCard before the deal");

  con.setCursor(kMessageRow, 1);
  con.setColor(side == Side::Player ? color::kYellow : color::kLightCyan, color::kBlack);
  con.putText(kDrawText + std::string(kDrawMessageBlanks, ' '));
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(kDrawSeconds);

  if (takes) takeCard(t, side);
  con.restoreCursor(row, column);
  return takes;
}

}  // namespace telva
