#include "computer/computer_turn.hpp"

#include <string>

#include "cards/card.hpp"
#include "cards/deck.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

constexpr double kBeforeDraw = 0.75;
constexpr double kAfterDraw = 0.5;
constexpr double kAroundPass = 1.0;
const std::string kTurnText = "Computer's turn.";
const std::string kPassText = "Computer will have to pass . . . .";

// What the card in play asks for: the colour to match (C) and the value (V).
struct Target {
  std::string color;  // empty while a wild card is in play with no colour named
  std::string value;
};

Target targetOf(GameState& s) {
  Target t;
  t.color = currentColor(s);
  cardName(s, s.cardInPlay);
  t.value = s.valueToken;
  return t;
}

bool isRorS(const std::string& token) {
  return token == "R" || token == "S";
}

// The first slot of the computer's hand whose card passes `test(colorLetter, valueToken)`, or 0.
template <typename Test>
int firstSlot(GameState& s, Test test) {
  for (int i = 1; i <= s.computerCount && i <= kHandCapacity; ++i) {
    cardName(s, s.computerHand[i]);
    if (test(s.colorLetter, s.valueToken)) return i;
  }
  return 0;
}

bool playable(const Target& t, const std::string& colorLetter, const std::string& token) {
  return (!t.color.empty() && colorLetter == t.color) || token == "WD4" || token == t.value ||
         token == "W";
}

void showPass(Console& con) {
  con.setCursor(kMessageRow, 1);
  con.setColor(color::kLightCyan, color::kBlack);
  con.waitSeconds(kAroundPass);
  con.putText(kPassText + std::string(30, ' '));
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(kAroundPass);
}

}  // namespace

int chooseComputerCard(GameState& state) {
  const Target t = targetOf(state);
  // An empty colour matches no card, so only the wild cards can follow an unnamed colour.
  const auto ofColor = [&t](const std::string& c) { return !t.color.empty() && c == t.color; };

  // Hold on to a D2 of the colour: play an R or S of that colour first to keep the move.
  if (firstSlot(state, [&](auto& c, auto& v) { return ofColor(c) && v == "D2"; }) != 0) {
    if (int slot = firstSlot(state, [&](auto& c, auto& v) { return ofColor(c) && isRorS(v); }))
      return slot;
    return firstSlot(state, [&](auto& c, auto& v) { return ofColor(c) && v == "D2"; });
  }
  if (t.value == "D2") {
    if (int slot = firstSlot(state, [](auto&, auto& v) { return v == "D2"; })) return slot;
  }
  if (int slot = firstSlot(state, [&](auto& c, auto& v) { return ofColor(c) && isRorS(v); }))
    return slot;
  if (int slot = firstSlot(state, [&](auto& c, auto&) { return ofColor(c); })) return slot;
  // No card of the colour is left here, so a WD4 is a fair play.
  if (int slot = firstSlot(state, [](auto&, auto& v) { return v == "WD4"; })) return slot;
  if (int slot = firstSlot(state, [&](auto&, auto& v) { return v == t.value; })) return slot;
  return firstSlot(state, [](auto&, auto& v) { return v == "W"; });
}

void computerTurn(Context& ctx) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  // Fixed before the draw: naming the drawn card overwrites colorLetter and valueToken.
  const Target t = targetOf(s);
  s.computerPlayed = kFalse;

  if (int slot = chooseComputerCard(s)) {
    s.cardInPlay = s.computerHand[slot];
    s.computerPlayed = kTrue;
    return;
  }

  con.setColor(color::kLightCyan, color::kBlack);
  con.setCursor(kMessageRow, 1);
  con.putText(kTurnText + std::string(40, ' '));
  con.waitSeconds(kBeforeDraw);
  const bool took = drawCard(ctx);
  con.waitSeconds(kAfterDraw);
  con.setColor(color::kLightGrey, color::kBlack);
  drawPlayArea(ctx);

  // A full hand took no card: nothing new to play, so the computer passes.
  if (took) {
    const CardCode drawn = s.computerHand[s.computerCount];
    cardName(s, drawn);
    if (playable(t, s.colorLetter, s.valueToken)) {
      s.cardInPlay = drawn;
      s.computerPlayed = kTrue;
      return;
    }
  }
  showPass(con);
  s.playersTurn = kTrue;
}

}  // namespace telva
