#include "game/scoring.hpp"

#include <string>

#include "rules/card.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"
#include "screen/prompt_line.hpp"
#include "text/console_lines.hpp"
#include "text/narration.hpp"

namespace telva {

namespace {
inline constexpr int kTotalsRow = 20;
inline constexpr int kWinsRow = 19;

// "Play again?  (Y, n)  ": a click on the Y or the n is that answer.
constexpr PromptPiece kPlayAgain[] = {
    {"Play again?  (", color::kYellow}, {"Y", color::kYellow, Key('y')}, {", ", color::kYellow},
    {"n", color::kYellow, Key('n')},    {")  ", color::kYellow},
};

// Names the winner on the result row and adds the points left in the loser's hand to the
// winner's total. The player's win turns the cheat display full on, to show what the computer held.
HandScore scoreHand(Context& ctx, Tally& tally) {
  BoardState& s = ctx.state;
  Console& con = ctx.con;
  const HandScore score = scoreInto(tally, s.hand.table);
  if (score.winner == Side::Computer) {
    con.putText("Computer wins!   Computer's score is");
  } else {
    if (s.settings.cheat != Cheat::Full) {
      s.settings.cheat = Cheat::Full;
      drawPlayArea(ctx);  // reveals the computer's cards
    }
    con.putText("You win!   Your score is");
  }
  con.setColor(color::kYellow, color::kBlack);
  con.putNumber(tally.handScore);
  con.setColor(color::kLightGrey, color::kBlack);
  con.putText(tally.handScore == 1 ? "point." : "points.");
  return score;
}

void showRunTotals(Context& ctx, const Tally& tally) {
  Console& con = ctx.con;
  con.setCursor(kWinsRow, 1);
  con.putText("You have won");
  con.putNumber(tally.playerWins);
  con.putText(tally.playerWins == 1 ? "game.   " : "games.   ");
  con.putText("The computer has won");
  con.putNumber(tally.computerWins);
  con.putLine(tally.computerWins == 1 ? "game.  " : "games.");
  con.setCursor(kTotalsRow, 1);
  con.putText("Your total score is");
  con.setColor(color::kLightCyan, color::kBlack);
  con.putNumber(tally.playerTotal);
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(con.cursorRow(), con.cursorColumn() - 1);  // the full stop covers the blank
  con.putText(".   Computer's total score is");
  con.setColor(color::kLightCyan, color::kBlack);
  con.putNumber(tally.computerTotal);
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(con.cursorRow(), con.cursorColumn() - 1);
  con.putLine(".");
}

// The result and the totals read out, and the question.
void sayEndOfHand(Context& ctx, const GameResult& result) {
  if (!ctx.con.speaks()) return;
  for (const Message& m : resultMessages(result, ctx.state.hand.table.computer))
    sayAndTell(ctx.con, m);
  sayAndTell(ctx.con, pageQuestion(Question::PlayAgain, nullptr));
}

}  // namespace

HandScore scoreInto(Tally& tally, const Table& t) {
  HandScore score;
  if (t.computer.count <= 0) {
    score = {Side::Computer, handPoints(t.player.cards, t.player.count)};
    tally.computerTotal += score.points;
    tally.computerWins += 1;
  } else {
    score = {Side::Player, handPoints(t.computer.cards, t.computer.count)};
    tally.playerTotal += score.points;
    tally.playerWins += 1;
  }
  tally.handScore = score.points;
  return score;
}

GameResult gameResult(const Tally& tally, const HandScore& score) {
  return {score.winner,       score.points,      tally.playerWins,
          tally.computerWins, tally.playerTotal, tally.computerTotal};
}

std::optional<Key> playAgainClickAt(int column) {
  return pieceKeyAt(kPlayAgain, 1, column);
}

void endOfHand(Context& ctx, Tally& tally) {
  Console& con = ctx.con;
  con.setCursor(kResultRow, 1);
  con.putText(std::string(80, ' '));
  con.setCursor(kWinsRow, 1);
  con.putText(std::string(65, ' '));
  con.setCursor(kResultRow, 1);
  con.tone(880, 1);
  const HandScore score = scoreHand(ctx, tally);
  showRunTotals(ctx, tally);
  if (ctx.state.settings.sound) con.tone(220, 1);
  con.setCursor(kRefusalRow, 1);
  writePieces(con, kPlayAgain);
  con.setColor(color::kLightGrey, color::kBlack);
  sayEndOfHand(ctx, gameResult(tally, score));
}

}  // namespace telva
