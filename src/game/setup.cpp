#include "game/setup.hpp"

#include <string>

#include "game/run_saving.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"
#include "screen/card_cursor.hpp"
#include "screen/grid_presenter.hpp"
#include "screen/layout.hpp"
#include "screen/title_help.hpp"
#include "screen/turn_prompt.hpp"
#include "text/console_lines.hpp"
#include "text/narration.hpp"

namespace telva {

// The title's cards, the first of a deck shuffled by the run's random source before its first
// deal.
const HandCards& dealTitleCards(RunState& run) {
  Table& t = run.hand.table;
  buildDeck(t.deck);
  shuffleDeck(t.deck, kDeckSize, run.random);
  for (int i = 1; i <= kTitleCards; ++i) t.player.cards[i] = t.deck[i];
  t.player.count = kTitleCards;
  return t.player;
}

void setUpGame(GameState& s, Console& con) {
  Tally& tally = s.tally;
  // The colour named last game stays named, as it always has: no card follows it until a wild
  // card is played and names another.
  Table dealt = s.hand.table;
  dealGame(dealt, s.random);
  s.hand = HandState(dealt, Side::Player);
  s.settings.cheat = Cheat::Off;
  s.settings.sound = false;
  tally.gameNumber += 1;
  Message game{"game", "Game " + std::to_string(tally.gameNumber) + "."};
  game.fields.number("number", tally.gameNumber);
  sayAndTell(con, game);
  s.view.topRow = kHandTopRow;
  s.view.leftColumn = kHandLeftColumn;
  const TableView table = boardView(s.hand);
  Context board = boardOf(s, con);
  redrawBoard(board, table);
  if (!s.settings.fastStart) {
    showKeyLegend(con, tally.gameNumber == 1);
    drawPlayArea(con, s.board.cells, s.settings, table);
  }
}

void drawTakenUpBoard(GameState& s, Console& con, const std::string& line) {
  constexpr double kBackSeconds = 2;
  s.view.topRow = kHandTopRow;
  s.view.leftColumn = kHandLeftColumn;
  const TableView table = boardView(s.hand);
  Context board = boardOf(s, con);
  redrawBoard(board, table);
  restoreWildLabel(con, s.board.cells, table);
  Message back{"resumed", line};
  back.fields.number("game", s.tally.gameNumber);
  sayAndTell(con, back);
  con.setCursor(kRefusalRow, 1);
  con.setColor(color::kYellow, color::kBlack);
  con.putText(line);
  con.pauseSeconds(kBackSeconds);
  con.setCursor(kRefusalRow, 1);
  con.putText(std::string(line.size(), ' '));
  con.setColor(color::kLightGrey, color::kBlack);
  // After the player's draw the turn goes on without starting again: its prompt is shown here,
  // and a listener (and the phone layout) is told the table and the hand the turn's start told.
  const bool midTurn = playerMidTurn(s.hand);
  if (midTurn && con.speaks())
    for (const Message& m : turnMessages(table, CheatShown::Off)) sayAndTell(con, m);
  if (midTurn && s.hand.phase() != Phase::ColourToName) {
    showTurnPrompt(con, s.board, table, s.settings.sound);
    toFirstCard(con, s.view);
  }
}

}  // namespace telva
