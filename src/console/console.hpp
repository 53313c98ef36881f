#pragma once
// The console services every other subsystem uses: text screen, keyboard, tone and clock. All
// writes go to the Screen model; the back end is asked to show it before each wait.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/backend.hpp"
#include "console/input.hpp"
#include "console/screen.hpp"

namespace telva {

class Console {
 public:
  explicit Console(Backend& backend) : backend_(backend) {}

  void clearScreen();
  // Row 1..25, column 1..80; anything else is fault 5.
  void setCursor(int row, int column);
  // Foreground 0..31 (16..31 blink), background 0..7; anything else is fault 5.
  void setColor(int fg, int bg);
  void putText(std::string_view text);
  void putLine(std::string_view text);
  // "-" or a blank, the digits, one blank: 7 gives " 7 ".
  void putNumber(long long n);
  int cursorRow() const { return screen_.cursorRow(); }
  // Puts back a position read with cursorRow/cursorColumn, also one just past the end of a row
  // (column 81), which setCursor cannot take.
  void restoreCursor(int row, int column);
  int cursorColumn() const { return screen_.cursorColumn(); }

  // Never waits: none when no key or click is queued.
  std::optional<Input> readInput();
  // Waits for a key or a click and returns it.
  Input waitInput();

  void tone(int freqHz, int ticks);
  // Sentences for a back end that reads them out; nothing is made for one that does not.
  bool speaks() const { return backend_.speaks(); }
  void say(std::string_view sentence) {
    if (backend_.speaks()) backend_.say(sentence);
  }
  // A JSON message of the line protocol for the same back ends.
  void tell(std::string_view message) {
    if (backend_.speaks()) backend_.tell(message);
  }
  double secondsClock();
  double steadySeconds() { return backend_.steadySeconds(); }
  // A timed wait that keys do not shorten; keys stay queued.
  void waitSeconds(double seconds);
  // Ends after `seconds` or at once when a key is queued; the key stays queued.
  void pauseSeconds(double seconds);

  // Every wait of the game is scaled by this factor (0 skips them).
  void setPace(double pace) { pace_ = pace; }
  double pace() const { return pace_; }

  const Screen& screen() const { return screen_; }
  Backend& backend() { return backend_; }

 private:
  Backend& backend_;
  Screen screen_;
  double pace_ = 1.0;
};

}  // namespace telva
