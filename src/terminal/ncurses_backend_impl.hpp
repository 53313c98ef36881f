#pragma once
// What the parts of the terminal back end share: its state, and how they call each other. Set-up,
// restore and suspend are in ncurses_backend.cpp, the keys in ncurses_input.cpp, the frames and
// the fit of the screen to the window in ncurses_output.cpp. Only those include this header.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif

#include "terminal/ncurses_backend.hpp"

// The game's headers before curses.h, whose macros would otherwise rename their members: the
// parts include only this header of the game's.
#include "console/console.hpp"
#include "console/faults.hpp"
#include "console/term_glyphs.hpp"
#include "terminal/audio_alsa.hpp"
#include "terminal/ncurses_frames.hpp"
#include "terminal/term_colors.hpp"
#include "terminal/term_fit.hpp"
#include "terminal/term_frame.hpp"
#include "terminal/term_keys.hpp"
#include "terminal/term_messages.hpp"
#include "terminal/term_signals.hpp"
// clang-format off
#include <curses.h>
// clang-format on

#include <unistd.h>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace telva {

using Clock = std::chrono::steady_clock;

// The only code that ends curses: exactly once, however the program leaves.
class CursesSession {
 public:
  // `closing` goes to the terminal once curses has ended (see TerminalBackend::Impl::closing);
  // a crash meanwhile writes `crashClosing` and puts back `startSettings` instead.
  CursesSession(SCREEN* screen, std::string closing, const std::string& crashClosing,
                const termios& startSettings)
      : screen_(screen),
        closing_(std::move(closing)),
        crashRestore_(STDOUT_FILENO, crashClosing, STDIN_FILENO, startSettings) {}
  CursesSession(const CursesSession&) = delete;
  CursesSession& operator=(const CursesSession&) = delete;
  ~CursesSession();

 private:
  SCREEN* screen_;
  std::string closing_;
  // Last: it goes only once curses has ended.
  term::CrashRestore crashRestore_;
};

RunStop terminalLost();

struct TerminalBackend::Impl {
  // Declared first so it is destroyed last: the handlers return only once curses has ended.
  term::Signals signals;
  std::unique_ptr<CursesSession> curses;

  ToneMode tones = ToneMode::Auto;
  bool mouse = false;  // the terminal reports clicks: its mouse mode is on while the game runs
  // With --tones=auto: pitched tones where a device opens, looked for at the first tone.
  std::unique_ptr<AlsaTones> sound;
  bool soundSought = false;
  TerminalTraits traits;
  std::string closingNote;  // for standard error once the terminal is restored

  // ---- Output (ncurses_output.cpp)
  term::ColorPlan colorPlan;
  std::array<wchar_t, 256> wideGlyph{};
  std::array<chtype, 256> narrowGlyph{};
  // Sends the frames itself where the terminal allows it: far fewer bytes than ncurses' own.
  std::unique_ptr<term::FrameEncoder> encoder;
  Screen wanted;  // the last screen presented
  Screen shown;   // what the window shows of it (with 24 rows: without the row left out)
  bool repaintAll = true;
  bool tooSmall = false;
  int windowRows = kScreenRows;    // rows of the screen the window shows: 25, or 24
  int hiddenRow = 0;               // the row left out in 24 rows (0: none chosen yet)
  Clock::duration heldTooSmall{};  // time spent at the too-small notice; no game time passes
  int realRows = 0;                // the window's size as the terminal has it (0: unknown); curses
  int realColumns = 0;             // has a giant one at a capped size

  void setUpGlyphs();
  void setUpColors();
  void setUpPairs();
  void drawCell(int row, int column, const Cell& cell);
  void flush();
  void repaint();
  void handOver();
  // The notice, laid out in the window curses has, naming the window's real size.
  void showTooSmall();
  // Takes the window's size from the terminal; false when it is too small for the game.
  bool measureWindow();
  // After a change of size: the notice, or the whole screen anew.
  void fitWindow();
  // A SIGWINCH: fitWindow when the size did change.
  void onResize();

  // ---- Input (ncurses_input.cpp)
  term::KeyDecoder decoder;
  std::optional<Clock::time_point> escapeDeadline;  // a held Esc is a key of its own from then
  std::deque<Input> keys;

  void start();
  bool setUpKeys();
  void readInput();
  void acceptBytes(std::string_view bytes);
  void expireEscape();
  void deliver(std::deque<Input>& fresh);
  void answerSignals();
  void waitForInput(const Clock::time_point* deadline);
  void holdWhileTooSmall();

  // ---- Suspend (ncurses_backend.cpp)
  void suspend();
  void resume();
};

}  // namespace telva
