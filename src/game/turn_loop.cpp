#include "game/turn_loop.hpp"

#include <cctype>
#include <optional>
#include <string>

#include "cards/layout.hpp"
#include "computer/computer_turn.hpp"
#include "game/endings.hpp"
#include "game/scoring.hpp"
#include "play/card_effects.hpp"
#include "play/player_turn.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"

namespace telva {

namespace {

inline constexpr int kAnimationFrames = 8;
inline constexpr double kFrameSeconds = 0.3;
inline constexpr double kBeforeAnimation = 0.5;
inline constexpr double kAfterRefresh = 1.0;

bool handIsOver(const Table& t) {
  return t.player.count <= 0 || t.computer.count <= 0;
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
    if (const std::optional<Click> at = clickOf(k))
      k = at->row == kRefusalRow ? playAgainClickAt(at->column).value_or("") : "";
    if (k.size() != 1) continue;  // an extended key is no answer
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(k[0])));
    if (c == 'n' || c == key::kEsc) closeProgram(ctx);
    if (c == 'y' || c == key::kEnter) return true;
  }
}

}  // namespace

bool computerMoves(Context& ctx) {
  Table& t = ctx.state.table;
  for (;;) {
    const std::optional<int> slot = computerTurn(ctx);
    if (!slot) return false;  // it passed
    playFromHand(t, Side::Computer, *slot);
    ctx.con.waitSeconds(kBeforeAnimation);
    animateComputerPlay(ctx);
    refreshPlayArea(ctx);
    ctx.con.waitSeconds(kAfterRefresh);
    const bool movesAgain = applyCardEffect(ctx, Side::Computer);
    if (t.computer.count > 0 && movesAgain) continue;
    return handIsOver(t);
  }
}

void turnLoop(Context& ctx) {
  const Table& t = ctx.state.table;
  for (;;) {
    const TurnOutcome outcome = playerTurn(ctx);
    if (outcome == TurnOutcome::Quit) closeProgram(ctx);
    if (outcome != TurnOutcome::Passed) {
      if (t.player.count > 0 && outcome == TurnOutcome::PlayedMovesAgain) continue;
      if (handIsOver(t)) break;
    }
    if (computerMoves(ctx)) break;
  }
  endOfHand(ctx);
  askPlayAgain(ctx);
}

}  // namespace telva
