#pragma once
// A fresh game on the scripted console, and small helpers to name cards and read the screen.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "cards/context.hpp"
#include "cards/state.hpp"
#include "console/console.hpp"
#include "console/scripted_backend.hpp"

namespace telva::testing {

// The code of a card by colour letter ('B', 'G', 'R', 'Y'; any for wild cards) and value token
// ("0".."9", "D2", "R", "S", "W", "WD4"); copy 2 picks the second card of a pair.
CardCode code(char colour, const std::string& token, int copy = 1);

// The colour a letter names ("B", "G", "R", "Y"); none for any other text, "" included.
std::optional<Colour> colourNamed(const std::string& letter);

// The screen's PC characters made readable: box lines as - | +, the block as #, arrows as < ^ v >.
std::string readable(const std::string& pcText);

struct TestGame {
  ScriptedBackend backend;
  Console con{backend};
  GameState state;
  Context ctx{state, con};

  TestGame() {
    state.view.topRow = 3;
    state.view.leftColumn = 1;
  }
  // A row of the screen model, readable.
  std::string row(int r) const;
  // Columns [column, column + length) of a row, readable.
  std::string text(int r, int column, int length) const;
  const Cell& cell(int r, int column) const { return con.screen().at(r, column); }

  void setPlayerHand(std::initializer_list<CardCode> cards);
  void setComputerHand(std::initializer_list<CardCode> cards);
  // Log entries of one kind, in order.
  std::vector<LogEntry> logOf(LogEntry::Kind kind) const;
  // The seconds of every wait and pause, in order, with W or P before each ("W0.5", "P1").
  std::vector<std::string> timeline() const;
};

}  // namespace telva::testing
