#pragma once
// What the board shows and keeps of a game, split by what it is about: the hand in play, the run's
// random source, the settings the board is drawn with, and what the hand's view has drawn where.
// The run's tally is the game's (game/state.hpp).

#include <array>
#include <cstdint>
#include <optional>

#include "console/screen.hpp"
#include "rules/hand.hpp"
#include "rules/random.hpp"

namespace telva {

// How much of the computer's hand its line shows: nothing, each card's colour, colour and value.
enum class Cheat : std::uint8_t { Off, ByColour, Full };

struct Settings {
  bool fastStart = false;    // for the whole run: short title, no key legend
  bool marks = false;        // every card face and the cheat line carry the colour's letter
  bool sound = false;        // prompt beeps; off again at the start of every game
  Cheat cheat = Cheat::Off;  // off again at the start of every game
};

// Where the player's hand is drawn, and which of its cards carries the card cursor. Set where
// the hand and the cursor are drawn, read to find a card again; never worked out from the screen.
struct HandView {
  int topRow = 0;  // the hand's origin; 0 until the first game lays out a hand
  int leftColumn = 0;
  int lastCardRow = 0;  // where the last card of the hand went in the last layout
  int lastCardColumn = 0;
  int cursor = 0;                  // the slot the card cursor is on
  std::optional<int> highlighted;  // the slot whose frame shows the card cursor on the screen
};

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

struct BoardState {
  HandState hand;
  UnitRandom random;  // the run's: the title's cards and every deal
  Settings settings;
  HandView view;
  BoardView board;
};

}  // namespace telva
