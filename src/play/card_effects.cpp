#include "play/card_effects.hpp"

#include <array>
#include <cctype>
#include <string>

#include "cards/card.hpp"
#include "cards/deck.hpp"
#include "screen/board.hpp"
#include "screen/hand_layout.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

struct WildColour {
  const char* letter;
  int colour;
  const char* name;  // as written on the message line
};

// In the order the computer's count visits them, so that among equal counts the later one wins.
constexpr std::array<WildColour, 4> kWildColours = {{
    {"Y", color::kYellow, "Yellow"},
    {"G", color::kGreen, "Green"},
    {"B", color::kLightBlue, "Blue"},
    {"R", color::kRed, "Red"},
}};

// Counts above this are all treated alike by the computer.
constexpr int kHighestThreshold = 10;
constexpr int kMessageBlanks = 50;
constexpr int kClearBlanks = 65;
constexpr int kPlayerChoiceAt = 27;    // two columns after "What color?  ( B G R Y )"
constexpr int kComputerChoiceAt = 28;  // two columns after "Let's make this one . . . "

void write(Context& ctx, int fg, const std::string& text) {
  ctx.con.setColor(fg, color::kBlack);
  ctx.con.putText(text);
}

void blankMessageLine(Context& ctx, int blanks) {
  ctx.con.setCursor(kMessageRow, 1);
  ctx.con.putText(std::string(blanks, ' '));
}

const WildColour* findColour(const std::string& letter) {
  for (const auto& c : kWildColours)
    if (letter == c.letter) return &c;
  return nullptr;
}

// The colour's name at the text cursor and its label under the card in play.
void showChosenColour(Context& ctx, const std::string& letter) {
  if (const WildColour* c = findColour(letter)) write(ctx, c->colour, c->name);
  showWildLabel(ctx, letter);
}

std::string playerColorChoice(Context& ctx) {
  Console& con = ctx.con;
  con.setCursor(kMessageRow, 1);
  write(ctx, color::kYellow, "What color?  ( ");
  write(ctx, color::kLightBlue, "B ");
  write(ctx, color::kGreen, "G ");
  write(ctx, color::kRed, "R ");
  write(ctx, color::kYellow, "Y )");
  con.setColor(color::kLightGrey, color::kBlack);
  for (;;) {
    const std::string k = con.waitKey();
    if (k.size() != 1) continue;
    const std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(k[0]))));
    if (findColour(letter)) return letter;
  }
}

void chooseWildColour(Context& ctx) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  std::string letter;
  if (s.playersTurn != kFalse) {
    letter = playerColorChoice(ctx);
    con.setCursor(kMessageRow, kPlayerChoiceAt);
  } else {
    con.setCursor(kMessageRow, 1);
    write(ctx, color::kLightCyan, "Let's make this one . . . ");
    letter = computerColorChoice(s);
    con.waitSeconds(1.5);
    con.setCursor(kMessageRow, kComputerChoiceAt);
  }
  showChosenColour(ctx, letter);
  s.wildColor = letter;
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(1.0);
  blankMessageLine(ctx, kClearBlanks);
}

// The opponent of the side that played draws n cards, each announced before it is drawn.
void penaltyCards(Context& ctx, int n) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  const bool computerDraws = s.playersTurn != kFalse;
  const std::string message = computerDraws ? (n == 2 ? "Computer must draw two cards.        "
                                                      : "Computer must draw four cards.        ")
                                            : (n == 2 ? "You must draw two cards.          "
                                                      : "You must draw four cards.         ");
  for (int i = 0; i < n; ++i) {
    con.setCursor(kMessageRow, 1);
    write(ctx, computerDraws ? color::kLightCyan : color::kYellow, message);
    con.pauseSeconds(1);
    blankMessageLine(ctx, kMessageBlanks);
    if (computerDraws) {
      s.playersTurn = kFalse;
      drawCard(ctx);
      s.playersTurn = kTrue;
      drawPlayArea(ctx);
    } else {
      s.playersTurn = kTrue;
      drawCard(ctx);
      con.setCursor(s.handTopRow, s.handLeftColumn);
      layOutHand(ctx);
      s.playersTurn = kFalse;
    }
  }
}

}  // namespace

std::string computerColorChoice(GameState& state) {
  std::array<int, kWildColours.size()> counts{};
  for (int i = 1; i <= state.computerCount; ++i) {
    cardName(state, state.computerHand[i]);
    for (std::size_t c = 0; c < kWildColours.size(); ++c)
      if (state.colorLetter == kWildColours[c].letter) ++counts[c];
  }
  for (int k = kHighestThreshold; k >= 0; --k) {
    std::string choice;
    for (std::size_t c = 0; c < kWildColours.size(); ++c)
      if (counts[c] > k) choice = kWildColours[c].letter;
    if (!choice.empty()) return choice;
  }
  // A hand of wild cards only still names a colour, so the next card has one to match; red is
  // what the tie-break gives at equal counts.
  return "R";
}

void applyCardEffect(Context& ctx) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  cardName(s, s.cardInPlay);
  const std::string token = s.valueToken;
  if (token == "R" || token == "S") {
    s.playAgain = kTrue;
  } else if (token == "D2") {
    penaltyCards(ctx, 2);
    s.playAgain = kTrue;
    con.pauseSeconds(1);
  } else if (token == "WD4") {
    chooseWildColour(ctx);
    penaltyCards(ctx, 4);
    s.playAgain = kTrue;
    con.pauseSeconds(1);
    con.setColor(color::kLightGrey, color::kBlack);
    blankMessageLine(ctx, kClearBlanks);
  } else if (token == "W") {
    chooseWildColour(ctx);
  }
}

}  // namespace telva
