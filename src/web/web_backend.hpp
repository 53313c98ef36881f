#pragma once
// The page's back end: the screen on the page's canvas, keys from its keyboard events, waits that
// give the browser back its event loop (Asyncify) and tones through Web Audio. Built only with
// Emscripten; the page's side is web/shell.html.

#include <deque>
#include <optional>
#include <string>

#include "console/backend.hpp"

namespace telva::web {

class WebBackend : public Backend {
 public:
  // A key from the page's keyboard handler; it ends a wait that keys end.
  void pushInput(const Input& key);

  void present(const Screen& screen) override;
  std::optional<Input> takeInput() override;
  void sleep(double seconds, bool stopOnKey, double requested) override;
  void waitForInput() override;
  void tone(int freqHz, int ticks) override;
  double secondsSinceMidnight() override;
  // Into the page's live region, for screen readers.
  bool speaks() const override { return true; }
  void say(std::string_view sentence) override;
  // To the phone layout, which draws the game from these messages.
  void tell(std::string_view message) override;

 private:
  // Lets the page run (paint, take keys) during a long stretch without waits, as at pace 0.
  void yieldNowAndThen();

  Screen shown_;
  bool drawnOnce_ = false;
  std::deque<Input> keys_;
  double lastYieldMs_ = 0;
};

}  // namespace telva::web
