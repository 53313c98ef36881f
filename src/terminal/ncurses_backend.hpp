#pragma once
// The terminal back end on ncursesw. Its header names no curses type, so the game never sees one.

#include <memory>
#include <optional>
#include <string>

#include "console/backend.hpp"
#include "console/tone_mode.hpp"

namespace telva {

// What the terminal back end found out about the terminal when it opened it.
struct TerminalTraits {
  bool unicode = false;   // a UTF-8 locale: PC characters as Unicode, else as line drawing
  int colors = 0;         // 16, 8 (bright ones by bold) or 0 (no colour)
  int escapeDelayMs = 0;  // how long a lone Esc waits for the rest of a key's sequence
};

class TerminalBackend : public Backend {
 public:
  // Opens the terminal. Returns nullptr and sets `error` (one line) when standard input or output
  // is not a terminal or TERM names no known terminal; the terminal is then left untouched. With
  // `mouse`, where the terminal reports the mouse, a left click reaches the game as a click on
  // the screen's cell under it (see console/click.hpp), and the terminal's mouse mode is switched
  // off again on every way out and while the program is stopped.
  static std::unique_ptr<TerminalBackend> open(ToneMode tones, bool mouse, std::string& error);
  // Restores the terminal (endwin) and the signal handlers.
  ~TerminalBackend() override;

  // Waits stop with RunStop: Signal on SIGINT, SIGTERM, SIGHUP or SIGQUIT, TerminalLost when the
  // terminal goes away, QuitWhileTooSmall on Esc while the window is too small.
  void present(const Screen& screen) override;
  std::optional<Input> takeInput() override;
  void sleep(double seconds, bool stopOnKey, double requested) override;
  void waitForInput() override;
  void tone(int freqHz, int ticks) override;
  double secondsSinceMidnight() override;

  TerminalTraits traits() const;
  // One line for standard error once the terminal is restored ("" when there is nothing to say).
  std::string closingNote() const;

  struct Impl;

 private:
  explicit TerminalBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// What to run the game with where TERM is `name`. Only reads the terminal database; writes nothing
// to the terminal.
struct TerminalChoice {
  std::string type;     // the description to use: `name`, or a stand-in for one that is missing
  std::string problem;  // why the game cannot run here (one line), "" when it can
  std::string note;     // for standard error after the game, when a stand-in was used
};
TerminalChoice chooseTerminalType(const std::string& name);
// Whether the description ncurses has open can place the cursor.
bool describesCursorMoves();

}  // namespace telva
