/*
 * Holds the game's state against its limits and against the screen, and returns the first mismatch
 * as text. The check after a key asks for ranges and an unscrolled board; the one at the turn
 * prompt compares card frames and the text cursor with view.cursor, so a caller asks atTurnPrompt
 * first. Hand slots count from 1, and slotRow and slotColumn turn them into screen cells.
 */
#include "fuzz/invariants.hpp"

#include <string>

namespace telva::fuzz {

namespace {

constexpr int kHighlight = 15;
constexpr unsigned char kCornerGlyph = 218;

std::string handProblem(const char* who, const Hand& hand, int count) {
  // Tested before the count bounds the loop, so no slot past the capacity is read.
  if (count < 0 || count > kHandCapacity)
    return std::string(who) + " count " + std::to_string(count) + " is outside 0..28";
  for (int i = 1; i <= count; ++i) {
    if (hand[i] < 1 || hand[i] > kDeckSize)
      return std::string(who) + " slot " + std::to_string(i) + " holds card code " +
             std::to_string(hand[i]);
  }
  return {};
}

std::string at(int row, int column) {
  std::string text = "(";
  text += std::to_string(row) + ", " + std::to_string(column) + ")";
  return text;
}

}  // namespace

int slotRow(int slot) {
  // Slots 1 to 7 are in row 3; slot 8 gives 3 + 6 * 1 = 9.
  return 3 + 6 * ((slot - 1) / 7);
}

int slotColumn(int slot) {
  // Slot 7 gives 1 + 11 * 6 = 67; slot 8 is back at column 1.
  return 1 + 11 * ((slot - 1) % 7);
}

std::string checkAfterKey(const GameState& s, const Screen& screen) {
  std::string problem = handProblem("player", s.hand.table.player.cards, s.hand.table.player.count);
  if (problem.empty())
    problem = handProblem("computer", s.hand.table.computer.cards, s.hand.table.computer.count);
  if (!problem.empty()) return problem;
  // Before the first deal (title screen) the deck index is not set yet.
  if (s.tally.gameNumber != 0 &&
      (s.hand.table.nextDeckIndex < 1 || s.hand.table.nextDeckIndex > kDeckSize + 1))
    return "nextDeckIndex " + std::to_string(s.hand.table.nextDeckIndex) + " is outside 1..109";
  const int r = screen.cursorRow();
  // One column past the last is allowed, for a cursor that has just filled a row.
  const int c = screen.cursorColumn();
  if (r < 1 || r > kScreenRows || c < 1 || c > kScreenColumns + 1)
    return "the text cursor is off the screen at " + at(r, c);
  if (screen.scrollCount() != 0)
    return "the board scrolled " + std::to_string(screen.scrollCount()) + " times during play";
  return {};
}

bool atTurnPrompt(const Screen& screen) {
  // rfind from position 0 is a starts-with test. Row 22 rules out a screen that asks for another
  // hand while row 20 still reads as a turn.
  return screen.rowText(20).rfind("Your turn.", 0) == 0 &&
         screen.rowText(22).rfind("Play again?", 0) != 0;
}

std::string checkAtTurnPrompt(const GameState& s, const Screen& screen) {
  // Comes first because the slot arithmetic below relies on it. An empty hand fails here for any
  // cursor.
  if (s.view.cursor < 1 || s.view.cursor > s.hand.table.player.count)
    return "at the prompt cursorIndex " + std::to_string(s.view.cursor) + " names no card of " +
           std::to_string(s.hand.table.player.count);
  for (int slot = 1; slot <= s.hand.table.player.count; ++slot) {
    const Cell& corner = screen.at(slotRow(slot), slotColumn(slot));
    const bool lit = corner.fg == kHighlight;
    if (slot == s.view.cursor && (!lit || corner.ch != kCornerGlyph))
      return "cursorIndex is " + std::to_string(slot) + " but that card's frame is not highlighted";
    // The other cards are judged by colour alone, not by their corner glyph.
    if (slot != s.view.cursor && lit)
      return "card " + std::to_string(slot) + " is highlighted while cursorIndex is " +
             std::to_string(s.view.cursor);
  }
  const int r = slotRow(s.view.cursor);
  const int c = slotColumn(s.view.cursor);
  if (screen.cursorRow() != r || screen.cursorColumn() != c)
    return "the text cursor is at " + at(screen.cursorRow(), screen.cursorColumn()) +
           ", not on the corner " + at(r, c) + " of card " + std::to_string(s.view.cursor);
  return {};
}

}  // namespace telva::fuzz
