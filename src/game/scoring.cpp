#include "game/scoring.hpp"

#include <string>

#include "screen/board.hpp"
#include "screen/layout.hpp"
#include "screen/prompt_line.hpp"
#include "text/console_lines.hpp"
#include "text/narration.hpp"

namespace telva {

namespace {
// The games won row, cleared to this column before a hand's result.
inline constexpr int kWinsRowBlanks = 65;

// "Play again?  (Y, n)  ": a click on the Y or the n is that answer.
constexpr PromptPiece kPlayAgain[] = {
    {"Play again?  (", color::kYellow}, {"Y", color::kYellow, Key('y')}, {", ", color::kYellow},
    {"n", color::kYellow, Key('n')},    {")  ", color::kYellow},
};

// Names the winner on the result row with the hand's points. The player's win turns the cheat
// display full on, to show what the computer held.
void showWinner(GameState& s, Console& con, const HandResult& hand) {
  if (hand.winner == Side::Computer) {
    con.putText("Computer wins!   Computer's score is");
  } else {
    if (s.settings.cheat != Cheat::Full) {
      s.settings.cheat = Cheat::Full;
      // Reveals the computer's cards.
      drawPlayArea(con, s.board.cells, s.settings, boardView(s.hand));
    }
    con.putText("You win!   Your score is");
  }
  con.setColor(color::kYellow, color::kBlack);
  con.putNumber(hand.points);
  con.setColor(color::kLightGrey, color::kBlack);
  con.putText(hand.points == 1 ? "point." : "points.");
}

void showRunTotals(Console& con, const Tally& tally) {
  con.setCursor(kWinsRow, 1);
  con.putText("You have won");
  con.putNumber(tally.playerWins);
  con.putText(tally.playerWins == 1 ? "game.   " : "games.   ");
  con.putText("The computer has won");
  con.putNumber(tally.computerWins);
  con.putLine(tally.computerWins == 1 ? "game.  " : "games.");
  con.setCursor(kMessageRow, 1);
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
void sayEndOfHand(Console& con, const GameResult& result, const HandCards& computer) {
  if (!con.speaks()) return;
  for (const Message& m : resultMessages(result, computer)) sayAndTell(con, m);
  sayAndTell(con, pageQuestion(Question::PlayAgain, nullptr));
}

}  // namespace

void scoreInto(Tally& tally, const HandResult& hand) {
  if (hand.winner == Side::Computer) {
    tally.computerTotal += hand.points;
    tally.computerWins += 1;
  } else {
    tally.playerTotal += hand.points;
    tally.playerWins += 1;
  }
  tally.handScore = hand.points;
}

GameResult gameResult(const Tally& tally, const HandResult& hand) {
  return {hand.winner,        hand.points,       tally.playerWins,
          tally.computerWins, tally.playerTotal, tally.computerTotal};
}

// The 1 is the column where endOfHand starts the question; counted from there, Y is character 15
// and n is character 18. The row is the caller's to check.
std::optional<Key> playAgainClickAt(int column) {
  return pieceKeyAt(kPlayAgain, 1, column);
}

void endOfHand(GameState& state, Console& con, const HandResult& hand) {
  const Tally& tally = state.tally;
  con.setCursor(kResultRow, 1);
  con.putText(std::string(kScreenColumns, ' '));
  con.setCursor(kWinsRow, 1);
  con.putText(std::string(kWinsRowBlanks, ' '));
  con.setCursor(kResultRow, 1);
  con.tone(tone::kHandOverHz, tone::kTicks);
  showWinner(state, con, hand);
  showRunTotals(con, tally);
  if (state.settings.sound) con.tone(tone::kPromptHz, tone::kTicks);
  con.setCursor(kRefusalRow, 1);
  writePieces(con, kPlayAgain);
  con.setColor(color::kLightGrey, color::kBlack);
  // The hand is over: both hands are shown now, the computer's with what it was left holding.
  sayEndOfHand(con, gameResult(tally, hand), state.hand.table.computer);
}

}  // namespace telva
