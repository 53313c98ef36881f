#pragma once
// The terminal back end on ncursesw. Its header names no curses type, so the game never sees one.

#include <memory>
#include <optional>
#include <string>

#include "console/backend.hpp"
#include "game/command_line.hpp"

namespace telva {

class TerminalBackend : public Backend {
 public:
  // Opens the terminal. Returns nullptr and sets `error` (one line) when standard input or output
  // is not a terminal or TERM names no known terminal; the terminal is then left untouched.
  static std::unique_ptr<TerminalBackend> open(ToneMode tones, std::string& error);
  // Restores the terminal (endwin) and the signal handlers.
  ~TerminalBackend() override;

  void present(const Screen& screen) override;
  std::optional<std::string> takeKey() override;
  void sleep(double seconds, bool stopOnKey, double requested) override;
  void waitForKey() override;
  void tone(int freqHz, int ticks) override;
  double secondsSinceMidnight() override;

  struct Impl;

 private:
  explicit TerminalBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace telva
