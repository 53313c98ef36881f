#pragma once
// A fresh game on the scripted console, and small helpers to name cards and read the screen.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"
#include "game/state.hpp"
#include "rules/classic.hpp"
#include "rules/hand.hpp"
#include "rules/hand_loop.hpp"
#include "screen/board.hpp"
#include "screen/context.hpp"
#include "support/card_names.hpp"
#include "support/input_print.hpp"

namespace telva::testing {

// Positions of hands dealt from `seed`, `player` against `computer`, where the computer is about
// to begin a move and the hand's record holds at least `fewestSeen` entries, with that record.
std::vector<HandState> computerTurns(Player& player, Player& computer, std::uint64_t seed,
                                     int wanted, int fewestSeen);

// A hand of exactly these cards, from slot 1 on.
void give(HandCards& hand, std::initializer_list<CardCode> cards);
// Blue 1 to 5: a hand with a card for any blue card in play.
std::vector<CardCode> blueHand();
// `s` cut or filled with blanks to `width` columns: a row of the screen by default.
std::string padded(const std::string& s, std::size_t width = 80);
// The first column of each of a row's seven cards on the board.
inline constexpr int kCardColumns[] = {1, 12, 23, 34, 45, 56, 67};

// The screen's PC characters made readable: box lines as - | +, the block as #, arrows as < ^ v >.
std::string readable(const std::string& pcText);

// Parts of a hand on the grid: the move of the side to move with its card's effect (a move under
// way goes on to its end), the player's turn (the hand turned over to the player first if it was
// not the player's), and the computer's moves from the start of its turn until the player's turn
// or the end of the hand (true then).
enum class TurnOutcome {
  Played,
  PlayedMovesAgain,  // the card gives the side another move
  Passed,
  Quit,  // Esc: the player leaves the game
};
struct TestGame;
TurnOutcome playMove(TestGame& g, Player& computer = classicComputer());
TurnOutcome playerTurn(TestGame& g);
bool computerMoves(TestGame& g, Player& computer = classicComputer());
// What the card in play does now that `mover` has just played it, carried out to the end of the
// move: its colour named, the penalty cards drawn. True when the card gives another move.
bool applyCardEffect(TestGame& g, Side mover, Player& computer = classicComputer());

struct TestGame {
  ScriptedBackend backend;
  Console con{backend};
  GameState state;
  Context ctx = boardOf(state, con);

  TestGame() {
    state.view.topRow = 3;
    state.view.leftColumn = 1;
  }
  // The table as the board shows it now.
  TableView table() const { return boardView(state.hand); }
  // A row of the screen model, readable.
  std::string row(int r) const;
  // Columns [column, column + length) of a row, readable.
  std::string text(int r, int column, int length) const;
  const Cell& cell(int r, int column) const { return con.screen().at(r, column); }

  void setPlayerHand(std::initializer_list<CardCode> cards);
  void setComputerHand(std::initializer_list<CardCode> cards);
  // The hand's end as a game reaches it, won by the side that holds no cards: scored into the
  // tally, then shown.
  HandResult endHand();
  // Log entries of one kind, in order.
  std::vector<LogEntry> logOf(LogEntry::Kind kind) const;
  // The seconds of every wait and pause, in order, with W or P before each ("W0.5", "P1").
  std::vector<std::string> timeline() const;
};

}  // namespace telva::testing
