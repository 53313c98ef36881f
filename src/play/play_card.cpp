#include "play/play_card.hpp"

#include <string>

#include "cards/card.hpp"
#include "cards/deck.hpp"
#include "play/card_effects.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

constexpr int kRefusalBlanks = 50;
constexpr double kRefusalSeconds = 2.5;

bool isWildToken(const std::string& token) {
  return token == "W" || token == "WD4";
}

std::string colourWord(const std::string& letter) {
  if (letter == "B") return "blue ";
  if (letter == "G") return "green ";
  if (letter == "R") return "red ";
  if (letter == "Y") return "yellow ";
  return {};
}

// True when the hand holds a card of the given colour letter; wild cards ("X") never match.
bool holdsColour(GameState& s, const std::string& letter) {
  for (int i = 1; i <= s.playerCount; ++i) {
    cardName(s, s.playerHand[i]);
    if (s.colorLetter == letter) return true;
  }
  return false;
}

void refuse(Context& ctx, const std::string& message) {
  Console& con = ctx.con;
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  con.tone(440, 1);
  con.setColor(color::kYellow, color::kBlack);
  con.setCursor(kRefusalRow, 1);
  con.putText(message);
  con.waitSeconds(kRefusalSeconds);
  con.setCursor(kRefusalRow, 1);
  con.putText(std::string(kRefusalBlanks, ' '));
  con.restoreCursor(row, column);
  ctx.state.playRefused = kTrue;
}

}  // namespace

void playSelectedCard(Context& ctx, int slot) {
  GameState& s = ctx.state;
  s.playRefused = kFalse;
  cardName(s, s.playerHand[slot]);
  const std::string offeredColour = s.colorLetter;
  const std::string offeredValue = s.valueToken;
  cardName(s, s.cardInPlay);
  const std::string playColour = s.colorLetter;
  const std::string playValue = s.valueToken;
  const bool onWild = isWildToken(playValue);

  if (offeredValue == "W") return;
  if (offeredValue == "WD4") {
    const std::string mustMatch = currentColor(s);
    if (holdsColour(s, mustMatch))
      refuse(ctx, "You must play your " + colourWord(mustMatch) + "cards first.");
    return;
  }
  const bool matches = onWild ? offeredColour == s.wildColor
                              : offeredColour == playColour || offeredValue == playValue;
  if (!matches) refuse(ctx, "Can't play that card:  Wrong color or value.");
}

void restoreWildLabel(Context& ctx) {
  if (isWildCode(ctx.state.cardInPlay)) showWildLabel(ctx, ctx.state.wildColor);
}

void showRefusedBoard(Context& ctx) {
  ctx.state.playRefused = kFalse;
  redrawBoard(ctx);
  restoreWildLabel(ctx);
}

void playAcceptedCard(Context& ctx) {
  GameState& s = ctx.state;
  s.cardInPlay = s.playerHand[s.cursorIndex];
  s.playerHasDrawn = kFalse;
  removeFromPlayerHand(ctx, s.playerHand);
  redrawBoard(ctx);
  applyCardEffect(ctx);
}

}  // namespace telva
