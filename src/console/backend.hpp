#pragma once
// What a console back end does: show the screen, collect keys, sleep, sound tones and tell the
// time. Keys and clicks come as Input (console/input.hpp).

#include <optional>
#include <string_view>

#include "console/input.hpp"
#include "console/screen.hpp"

namespace telva {

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen. Called just before every wait, so each finished frame is seen.
  virtual void present(const Screen& screen) = 0;
  // Takes the oldest queued key or click, without waiting.
  virtual std::optional<Input> takeInput() = 0;
  // Sleeps `seconds` of real (or virtual) time; keys that arrive meanwhile are queued. With
  // stopOnKey the wait also ends as soon as a key is queued (one already queued ends it at once).
  // `requested` is the game's own figure before any pace scaling, kept for logs.
  virtual void sleep(double seconds, bool stopOnKey, double requested) = 0;
  // Blocks until a key is queued. Never spins.
  virtual void waitForInput() = 0;
  // A tone of freqHz for ticks clock ticks of 1/18.2 s.
  virtual void tone(int freqHz, int ticks) = 0;
  // Local time of day in seconds.
  virtual double secondsSinceMidnight() = 0;
  // Seconds from a fixed moment, never going back: what bounds the computer's thinking.
  virtual double steadySeconds();
  // Whether it reads out sentences of what happens, for those who listen rather than look (the
  // page's live region); a back end that does not is never sent any.
  virtual bool speaks() const { return false; }
  // One sentence to read out.
  virtual void say(std::string_view sentence) { (void)sentence; }
  // One message of the game's line protocol (a JSON object, doc/protocol.md), for a view of the
  // game the back end draws itself (the page's phone layout). Sent to the back ends that speak.
  virtual void tell(std::string_view message) { (void)message; }
};

}  // namespace telva
