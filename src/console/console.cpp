/*
 * Checks the arguments of the game's console calls, then updates the screen model or passes the
 * request to the back end. Drawing calls change only the model; the waits present it, so a
 * finished frame shows when the game next has to wait. An argument out of range throws before
 * anything changes.
 */
#include "console/console.hpp"

#include <chrono>
#include <cstdlib>
#include <string>

#include "console/faults.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace telva {

namespace {
void requireRange(bool ok, const char* service) {
  if (!ok) throw Fault(fault::kConsoleArgument, std::string(service) + " called out of range");
}
}  // namespace

void Console::clearScreen() {
  screen_.clear();
}

void Console::setCursor(int row, int column) {
  requireRange(row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns,
               "setCursor");
  screen_.setCursor(row, column);
}

void Console::restoreCursor(int row, int column) {
  requireRange(row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns + 1,
               "restoreCursor");
  screen_.setCursor(row, column);
}

void Console::setColor(int fg, int bg) {
  requireRange(fg >= 0 && fg <= 31 && bg >= 0 && bg <= 7, "setColor");
  screen_.setColor(fg, bg);
}

void Console::putText(std::string_view text) {
  screen_.putText(text);
}

void Console::putLine(std::string_view text) {
  screen_.putLine(text);
}

// The sign takes one column even when blank: -7 becomes "-7 " and 0 becomes " 0 ".
void Console::putNumber(long long n) {
  std::string text = n < 0 ? "-" : " ";
  // Magnitude through unsigned arithmetic so the most negative value has no overflow.
  unsigned long long magnitude =
      n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  text += std::to_string(magnitude);
  text += ' ';
  screen_.putText(text);
}

std::optional<Input> Console::readInput() {
  return backend_.takeInput();
}

Input Console::waitInput() {
  for (;;) {
    // Input already queued returns without a redraw; the loop looks again in case the wait ends
    // with nothing to take.
    if (auto k = backend_.takeInput()) return *k;
    backend_.present(screen_);
    backend_.waitForInput();
  }
}

void Console::tone(int freqHz, int ticks) {
  requireRange(freqHz > 0 && ticks >= 0, "tone");
  backend_.tone(freqHz, ticks);
}

// Default for back ends that do not override it; only differences between two readings mean
// anything.
double Backend::steadySeconds() {
#ifdef __EMSCRIPTEN__
  // The page reads the browser's monotonic clock itself: the library's steady clock is the same
  // clock, with error messages that bring printf into the page.
  return emscripten_get_now() / 1000.0;
#else
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

double Console::secondsClock() {
  return backend_.secondsSinceMidnight();
}

void Console::waitSeconds(double seconds) {
  // NaN fails this comparison too, so it is also a fault.
  requireRange(seconds >= 0, "waitSeconds");
  backend_.present(screen_);
  // At pace 0.5 a wait of 2 sleeps 1 second; at pace 0 the frame is still presented.
  backend_.sleep(seconds * pace_, false, seconds);
}

void Console::pauseSeconds(double seconds) {
  requireRange(seconds >= 0, "pauseSeconds");
  backend_.present(screen_);
  backend_.sleep(seconds * pace_, true, seconds);
}

}  // namespace telva
