#include "cards/deck.hpp"

#include <string>

#include "console/faults.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

constexpr int kRenewalToneHz = 220;
constexpr double kRenewalSeconds = 2.0;
constexpr double kDrawSeconds = 0.5;
constexpr int kHeaderBlanks = 65;
constexpr int kDrawMessageBlanks = 40;
const std::string kRenewalText = "Bringing in a new deck . . . .";
const std::string kDrawText = "Drawing a card . . . .";

void showNewDeck(Context& ctx) {
  Console& con = ctx.con;
  con.tone(kRenewalToneHz, 1);  // sounds even with the prompt beeps off
  con.setColor(color::kLightMagenta, color::kBlack);
  con.setCursor(kHeaderRow, 1);
  con.putText(std::string(kHeaderBlanks, ' '));
  con.setCursor(kHeaderRow, 1);
  con.putText(kRenewalText);
  con.waitSeconds(kRenewalSeconds);
  con.setCursor(kHeaderRow, 1);
  con.putText(std::string(kHeaderBlanks, ' '));
  drawHeader(ctx);
}

}  // namespace

void shuffleDeck(Context& ctx, Deck& codes, int n) {
  if (n > kDeckSize) throw Fault(fault::kSubscript, "shuffleDeck past the end of the deck");
  telva::shuffleDeck(codes, n, ctx.con.random());
}

bool drawCard(Context& ctx, Side side) {
  Table& t = ctx.state.table;
  Console& con = ctx.con;
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  // A full hand takes nothing, so the deck is left as it is, renewal included: the next draw
  // that does take a card brings in the new deck.
  const bool takes = t.hand(side).count < kHandCapacity;

  if (takes && deckRunOut(t)) {
    showNewDeck(ctx);
    renewDeck(t);
  }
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
