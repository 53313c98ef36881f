#include "game/scoring.hpp"

#include <string>

#include "rules/card.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"
#include "screen/prompt_line.hpp"

namespace telva {

namespace {
inline constexpr int kTotalsRow = 20;
inline constexpr int kWinsRow = 19;

// "Play again?  (Y, n)  ": a click on the Y or the n is that answer.
constexpr PromptPiece kPlayAgain[] = {
    {"Play again?  (", color::kYellow}, {"Y", color::kYellow, "y"}, {", ", color::kYellow},
    {"n", color::kYellow, "n"},         {")  ", color::kYellow},
};
}  // namespace

std::optional<std::string> playAgainClickAt(int column) {
  return pieceKeyAt(kPlayAgain, 1, column);
}

void endOfHand(Context& ctx) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  con.setCursor(kResultRow, 1);
  con.putText(std::string(80, ' '));
  con.setCursor(kWinsRow, 1);
  con.putText(std::string(65, ' '));
  con.setCursor(kResultRow, 1);
  con.tone(880, 1);

  const Table& t = s.table;
  if (t.computer.count <= 0) {
    con.putText("Computer wins!   Computer's score is");
    s.handScore = handPoints(t.player.cards, t.player.count);
    s.computerTotal += s.handScore;
    s.computerWins += 1;
  } else {
    if (s.cheatMode < kSuperCheat) {
      s.cheatMode = kSuperCheat;
      drawPlayArea(ctx);  // reveals the computer's cards
    }
    con.putText("You win!   Your score is");
    s.handScore = handPoints(t.computer.cards, t.computer.count);
    s.playerTotal += s.handScore;
    s.playerWins += 1;
  }
  con.setColor(color::kYellow, color::kBlack);
  con.putNumber(s.handScore);
  con.setColor(color::kLightGrey, color::kBlack);
  con.putText(s.handScore == 1 ? "point." : "points.");

  con.setCursor(kWinsRow, 1);
  con.putText("You have won");
  con.putNumber(s.playerWins);
  con.putText(s.playerWins == 1 ? "game.   " : "games.   ");
  con.putText("The computer has won");
  con.putNumber(s.computerWins);
  con.putLine(s.computerWins == 1 ? "game.  " : "games.");

  con.setCursor(kTotalsRow, 1);
  con.putText("Your total score is");
  con.setColor(color::kLightCyan, color::kBlack);
  con.putNumber(s.playerTotal);
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(con.cursorRow(),
                con.cursorColumn() - 1);  // the full stop covers the number's blank
  con.putText(".   Computer's total score is");
  con.setColor(color::kLightCyan, color::kBlack);
  con.putNumber(s.computerTotal);
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(con.cursorRow(), con.cursorColumn() - 1);
  con.putLine(".");

  if (s.soundMode != 0) con.tone(220, 1);
  con.setCursor(kRefusalRow, 1);
  writePieces(con, kPlayAgain);
  con.setColor(color::kLightGrey, color::kBlack);
}

}  // namespace telva
