#include "game/turn_loop.hpp"

#include <cctype>
#include <string>

#include "cards/deck.hpp"
#include "computer/computer_turn.hpp"
#include "game/endings.hpp"
#include "game/scoring.hpp"
#include "play/card_effects.hpp"
#include "play/player_turn.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

inline constexpr int kAnimationFrames = 8;
inline constexpr double kFrameSeconds = 0.3;
inline constexpr double kBeforeAnimation = 0.5;
inline constexpr double kAfterRefresh = 1.0;

bool handIsOver(const GameState& s) {
  return s.playerCount <= 0 || s.computerCount <= 0;
}

void animateComputerPlay(Context& ctx) {
  Console& con = ctx.con;
  con.setColor(color::kLightCyan, color::kBlack);
  con.setCursor(kMessageRow, 1);
  con.putText(std::string(60, ' '));
  std::string text = "Computer's turn.  Computer plays . .";
  for (int frame = 0; frame < kAnimationFrames; ++frame) {
    con.setCursor(kMessageRow, 1);
    con.putText(text);
    text += " .";
    con.waitSeconds(kFrameSeconds);
  }
  con.setCursor(kMessageRow, 1);
  con.putText(std::string(65, ' '));
  con.setColor(color::kLightGrey, color::kBlack);
}

// Reads the answer to "Play again?": true for yes; no ends the run.
bool askPlayAgain(Context& ctx) {
  for (;;) {
    std::string k = ctx.con.waitKey();
    if (k.size() != 1) continue;  // an extended key is no answer
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(k[0])));
    if (c == 'n' || c == key::kEsc) closeProgram(ctx);
    if (c == 'y' || c == key::kEnter) return true;
  }
}

}  // namespace

bool computerMoves(Context& ctx) {
  GameState& s = ctx.state;
  for (;;) {
    s.playersTurn = kFalse;
    computerTurn(ctx);
    if (s.playersTurn == kTrue) return false;  // it passed
    if (s.computerPlayed == kTrue) {
      s.computerPlayed = kFalse;
      removeFromComputerHand(ctx);
    }
    ctx.con.waitSeconds(kBeforeAnimation);
    animateComputerPlay(ctx);
    refreshPlayArea(ctx);
    ctx.con.waitSeconds(kAfterRefresh);
    applyCardEffect(ctx);
    if (s.computerCount > 0 && s.playAgain == kTrue) {
      s.playAgain = kFalse;
      continue;
    }
    return handIsOver(s);
  }
}

void turnLoop(Context& ctx) {
  GameState& s = ctx.state;
  for (;;) {
    const TurnOutcome outcome = playerTurn(ctx);
    if (outcome == TurnOutcome::Played) {
      if (s.playerCount > 0 && s.playAgain == kTrue) {
        s.playAgain = kFalse;
        continue;
      }
      if (handIsOver(s)) break;
    }
    if (computerMoves(ctx)) break;
  }
  endOfHand(ctx);
  askPlayAgain(ctx);
}

}  // namespace telva
