// A test pattern for the terminal back end, apart from the game: every box character, the sixteen
// colours on the eight backgrounds, blinking text, the keys it receives, and timed waits. The
// terminal tests drive it under tmux.
//
// Keys: p pauses up to 5 s (a key ends it and stays queued), w waits 2 s (keys stay queued),
// b rings the bell, Esc ends the program normally.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "console/console.hpp"
#include "console/faults.hpp"
#include "terminal/ncurses_backend.hpp"

namespace {

using telva::Console;

constexpr int kKeyRow = 10;
constexpr int kCountRow = 11;
constexpr int kStatusRow = 12;
constexpr int kRightColumn = 40;

std::string describeKey(const telva::Input& in) {
  if (const telva::Click* c = std::get_if<telva::Click>(&in))
    return "click+" + std::to_string(c->row) + "," + std::to_string(c->column);
  const telva::Key k = std::get<telva::Key>(in);
  if (k.extended) return "0+" + std::to_string(k.scan);
  const auto byte = static_cast<unsigned char>(k.ch);
  std::string out = std::to_string(byte);
  if (byte > 32 && byte < 127) out += std::string(" '") + k.ch + "'";
  return out;
}

// Writes text from the right-hand column to the end of the row, blanking what was there.
void show(Console& con, int row, const std::string& text) {
  constexpr std::size_t kWidth = 80 - kRightColumn + 1;
  con.setColor(7, 0);
  con.setCursor(row, kRightColumn);
  std::string line = text.substr(0, kWidth);
  line.resize(kWidth, ' ');
  con.putText(line);
}

void drawPattern(Console& con, const telva::TerminalTraits& traits) {
  con.setColor(7, 0);
  con.clearScreen();
  con.setColor(15, 0);
  con.putText("TELVA terminal check");
  con.setColor(7, 0);
  con.setCursor(1, kRightColumn);
  con.putText(std::string(traits.unicode ? "UTF-8" : "line drawing") + ", " +
              std::to_string(traits.colors) + " colours, Esc " +
              std::to_string(traits.escapeDelayMs) + " ms");

  // Every PC character the board uses, then a small box made of them.
  const std::string boxes = {'\xb3', '\xbf', '\xc0', '\xc4', '\xd9', '\xda',
                             '\xdb', '\x18', '\x19', '\x1a', '\x1b'};
  con.setCursor(3, 1);
  con.putText("Glyphs: " + boxes);
  con.setCursor(3, 30);
  con.putText(std::string{'\xda', '\xc4', '\xc4', '\xbf'});
  con.setCursor(4, 30);
  con.putText(std::string{'\xb3', '\xdb', '\xdb', '\xb3'});
  con.setCursor(5, 30);
  con.putText(std::string{'\xc0', '\xc4', '\xc4', '\xd9'});

  // Row 7 + fg: the foreground fg on each background, written as its hexadecimal digit.
  for (int fg = 0; fg < 16; ++fg) {
    con.setCursor(7 + fg, 1);
    con.setColor(7, 0);
    std::string number = std::to_string(fg);
    if (number.size() < 2) number.insert(0, 1, ' ');
    con.putText(number);
    for (int bg = 0; bg < 8; ++bg) {
      con.setColor(fg, bg);
      con.putText(std::string(" ") + "0123456789ABCDEF"[fg] + static_cast<char>('0' + bg) + " ");
    }
  }
  con.setCursor(7, kRightColumn);
  con.setColor(16 + 14, 1);
  con.putText("Blinking yellow on blue");

  con.setColor(7, 0);
  con.setCursor(24, 1);
  con.putText("Esc quits   p pauses 5 s   w waits 2 s   b beeps");
  // The very last cell of the screen, which must not scroll it.
  con.setCursor(25, 1);
  con.putText(std::string(79, '\xc4') + '\xd9');
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string oneDecimal(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

// Runs until Esc; anything from outside (a signal, a lost terminal) arrives as RunStop.
void run(Console& con, const telva::TerminalTraits& traits) {
  drawPattern(con, traits);
  long keys = 0;
  show(con, kKeyRow, "Last key: none");
  show(con, kCountRow, "Keys: 0");
  for (;;) {
    show(con, kStatusRow, "Waiting for a key");
    const telva::Input k = con.waitInput();
    ++keys;
    show(con, kKeyRow, "Last key: " + describeKey(k));
    show(con, kCountRow, "Keys: " + std::to_string(keys));
    if (k == telva::key::kEscKey) return;
    const auto start = std::chrono::steady_clock::now();
    if (k == telva::Key('p')) {
      show(con, kStatusRow, "Pausing up to 5 s");
      con.pauseSeconds(5);
      show(con, kStatusRow + 1, "Pause ended after " + oneDecimal(secondsSince(start)) + " s");
    } else if (k == telva::Key('w')) {
      show(con, kStatusRow, "Waiting 2 s");
      con.waitSeconds(2);
      show(con, kStatusRow + 1, "Wait ended after " + oneDecimal(secondsSince(start)) + " s");
    } else if (k == telva::Key('b')) {
      con.tone(440, 1);
    }
  }
}

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<telva::TerminalBackend> terminal =
      telva::TerminalBackend::open(telva::ToneMode::Bell, false, error);
  if (!terminal) {
    std::cerr << "term_demo: " << error << '\n';
    return 2;
  }
  int stopSignal = 0;
  int status = 0;
  std::string message;
  try {
    Console con(*terminal);
    run(con, terminal->traits());
  } catch (const telva::RunStop& stop) {
    stopSignal = stop.signal;
    message = stop.message;
    status = stop.why == telva::RunStop::Why::QuitWhileTooSmall ? 0 : 1;
  }
  terminal.reset();
  if (!message.empty()) std::cerr << "term_demo: " << message << '\n';
  if (stopSignal != 0) {
    std::signal(stopSignal, SIG_DFL);
    std::raise(stopSignal);
  }
  return status;
}
