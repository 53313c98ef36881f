#pragma once
// What the board drew where, kept so that a click finds its card and the card cursor is moved
// without reading the screen back. The hand, the run's random source, the settings and the tally
// are the run's (game/state.hpp): the board draws what it is given.

#include <array>
#include <cstdint>
#include <optional>

#include "console/screen.hpp"

namespace telva {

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
// card in play, or neither; and which cells show the card cursor's white frame. Set where cards
// and frames are drawn and where other things are drawn over them, so a click finds its card and
// the cursor's frame is taken off again without reading the screen.
class CardCells {
 public:
  static constexpr std::uint8_t kNothing = 0;  // 1..28: a slot of the hand
  static constexpr std::uint8_t kCardInPlay = 255;

  void clear() {
    owner_ = {};
    cursorFrame_ = {};
  }
  // A card of 5 x 9 cells with its top-left corner at (row, column), over whatever was there.
  void card(int row, int column, std::uint8_t owner) {
    for (int r = row; r < row + 5; ++r) set(r, column, 9, owner);
  }
  // Columns [column, column + length) of a row now show something else.
  void covered(int row, int column, int length) { set(row, column, length, kNothing); }
  // The frame of a card with its top-left corner at (row, column) drawn again, in the card
  // cursor's white or in grey; the cells keep their owner, which the frame does not change for a
  // click.
  void frame(int row, int column, bool cursor) {
    for (int r = row; r < row + 5; ++r)
      for (int c = column; c < column + 9; ++c)
        if ((r == row || r == row + 4 || c == column || c == column + 8) && on(r, c))
          cursorFrame_[r - 1][c - 1] = cursor;
  }
  // kNothing off the screen.
  std::uint8_t at(int row, int column) const {
    return on(row, column) ? owner_[row - 1][column - 1] : kNothing;
  }
  bool showsCursorFrame(int row, int column) const {
    return on(row, column) && cursorFrame_[row - 1][column - 1];
  }

 private:
  static bool on(int row, int column) {
    return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
  }
  void set(int row, int column, int length, std::uint8_t owner) {
    for (int c = column; c < column + length; ++c)
      if (on(row, c)) {
        owner_[row - 1][c - 1] = owner;
        cursorFrame_[row - 1][c - 1] = false;
      }
  }

  std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> owner_{};
  std::array<std::array<bool, kScreenColumns>, kScreenRows> cursorFrame_{};
};

// The turn prompt's two forms: before a draw, and "Play a card or Pass" after it.
enum class TurnPrompt : std::uint8_t { Full, AfterDraw };

// What the board's drawing recorded for clicks.
struct BoardView {
  CardCells cells;
  TurnPrompt prompt = TurnPrompt::Full;  // the form last written on the message row
};

struct BoardDrawn {
  HandView view;
  BoardView board;
};

}  // namespace telva
