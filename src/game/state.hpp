#pragma once
// The shared variables of one run: the table of the hand being played and what the game keeps
// around it.

#include <array>
#include <cstdint>

#include "console/screen.hpp"
#include "rules/table.hpp"

namespace telva {

// Flags are 0 for false and -1 for true, as everywhere in the game.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;
inline constexpr std::int16_t kCheatOff = 0;
inline constexpr std::int16_t kCheatOn = -1;
inline constexpr std::int16_t kSuperCheat = 99;

// Which card each cell of the board shows as the drawing left it: a slot of the player's hand, the
// card in play, or neither. Set where cards are drawn and where other things are drawn over them,
// so a click finds its card without reading the screen.
class CardCells {
 public:
  static constexpr std::uint8_t kNothing = 0;  // 1..28: a slot of the hand
  static constexpr std::uint8_t kCardInPlay = 255;

  void clear() { owner_ = {}; }
  // A card of 5 x 9 cells with its top-left corner at (row, column), over whatever was there.
  void card(int row, int column, std::uint8_t owner) {
    for (int r = row; r < row + 5; ++r) set(r, column, 9, owner);
  }
  // Columns [column, column + length) of a row now show something else.
  void covered(int row, int column, int length) { set(row, column, length, kNothing); }
  // kNothing off the screen.
  std::uint8_t at(int row, int column) const {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return kNothing;
    return owner_[row - 1][column - 1];
  }

 private:
  void set(int row, int column, int length, std::uint8_t owner) {
    if (row < 1 || row > kScreenRows) return;
    for (int c = column; c < column + length; ++c)
      if (c >= 1 && c <= kScreenColumns) owner_[row - 1][c - 1] = owner;
  }

  std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> owner_{};
};

// The turn prompt's two forms: before a draw, and "Play a card or Pass" after it.
enum class TurnPrompt : std::uint8_t { Full, AfterDraw };

// What the board's drawing recorded for clicks.
struct BoardView {
  CardCells cells;
  TurnPrompt prompt = TurnPrompt::Full;  // the form last written on the message row
};

struct GameState {
  Table table;
  std::int16_t cursorIndex = 0;
  std::int16_t soundMode = 0;
  std::int16_t cheatMode = 0;
  std::int16_t fastStart = 0;
  bool marks = false;           // every card face and the cheat line carry the colour's letter
  std::int32_t gameNumber = 0;  // counted on for the whole run, so 32-bit like the scores
  std::int16_t handTopRow = 0;
  std::int16_t handLeftColumn = 0;
  std::int16_t handRightColumn = 0;
  std::int16_t lastCardRow = 0;
  std::int16_t lastCardColumn = 0;
  std::int16_t savedRow = 0;
  std::int16_t savedColumn = 0;
  // Scores over a long run would overflow 16 bits, so they are 32-bit.
  std::int32_t handScore = 0;
  std::int32_t playerTotal = 0;
  std::int32_t computerTotal = 0;
  std::int32_t playerWins = 0;
  std::int32_t computerWins = 0;
  BoardView board;
};

}  // namespace telva
