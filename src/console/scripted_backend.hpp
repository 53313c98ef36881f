#pragma once
// The back end for tests: keys from a script, a virtual clock that every wait advances at once, and
// a log of waits, pauses and tones. When the game needs a key and the script has none left, the
// run is stopped with RunStop::ScriptEnded, so no test can hang.
//
// A scripted key is typed either when the game next blocks waiting for a key (press), or at a
// moment of the virtual clock (pressAt), which is how a test types during a pause or a move. Keys
// are typed in script order: a later key waits for the ones before it.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/input.hpp"

namespace telva {

struct LogEntry {
  enum class Kind { Wait, Pause, Tone, KeyRead };
  Kind kind = Kind::Wait;
  double seconds = 0;  // Wait and Pause: what the game asked for
  int freqHz = 0;      // Tone
  int ticks = 0;       // Tone
  Input key;           // KeyRead: the key or click handed to the game
  double at = 0;       // virtual time when it began
  Screen frame;        // Wait and Pause: the screen shown (when frames are kept)
};

class ScriptedBackend : public Backend {
 public:
  // The virtual clock starts at this time of day (noon by default).
  explicit ScriptedBackend(double startSecondsSinceMidnight = 12 * 3600.0);

  // Typed when the game next blocks for a key with none queued.
  void press(const Input& key);
  void press(std::initializer_list<Input> keys);
  // A left click on a cell of the screen, as press and pressAt type a key.
  void click(int row, int column) { press(Click{row, column}); }
  void clickAt(double when, int row, int column) { pressAt(when, Click{row, column}); }
  // Typed when the virtual clock (seconds since the backend was made) reaches `when`; a time
  // already past means the key is in the keyboard now.
  void pressAt(double when, const Input& key);
  // Typed at once: in the keyboard before the game looks, even while keys of the script that
  // are typed later still wait.
  void typeAhead(const Input& key) { queued_.push_back(key); }
  std::size_t keysLeft() const { return script_.size() + queued_.size(); }

  // Called after every key the game takes (for invariant checks while fuzzing).
  void onInputTaken(std::function<void(const Input&)> hook) { hook_ = std::move(hook); }
  // Asked for a key when the game blocks and the script is empty: a player program that reads the
  // screen and answers. Returning nothing ends the run as an empty script does.
  void whenIdle(std::function<std::optional<Input>()> player) { idle_ = std::move(player); }

  double elapsed() const { return elapsed_; }
  const std::vector<LogEntry>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  // Keep a copy of the screen with every wait and pause (on by default; off for long runs).
  void keepFrames(bool keep) { keepFrames_ = keep; }
  void keepLog(bool keep) { keepLog_ = keep; }
  // The last screen presented.
  const Screen& shown() const { return shown_; }
  long presents() const { return presents_; }
  // Reads out sentences as the page does (off by default, as in a terminal); the sentences said.
  void speak(bool on) { speaks_ = on; }
  const std::vector<std::string>& sentences() const { return sentences_; }
  // The protocol messages told to it while it speaks, in order.
  const std::vector<std::string>& told() const { return told_; }

  // Backend
  void present(const Screen& screen) override;
  std::optional<Input> takeInput() override;
  void sleep(double seconds, bool stopOnKey, double requested) override;
  void waitForInput() override;
  void tone(int freqHz, int ticks) override;
  double secondsSinceMidnight() override;
  // The virtual clock, which stands still while the game thinks: no deadline ever cuts it.
  double steadySeconds() override { return elapsed_; }
  bool speaks() const override { return speaks_; }
  void say(std::string_view sentence) override { sentences_.emplace_back(sentence); }
  void tell(std::string_view message) override { told_.emplace_back(message); }

 private:
  struct Scripted {
    Input key;
    std::optional<double> when;  // empty: typed when the game blocks for a key
  };
  void typeDue();  // moves timed keys whose moment has come into the keyboard
  void record(LogEntry entry);

  std::deque<Scripted> script_;
  std::deque<Input> queued_;
  std::vector<LogEntry> log_;
  std::function<void(const Input&)> hook_;
  std::function<std::optional<Input>()> idle_;
  Screen shown_;
  double start_;
  double elapsed_ = 0;
  long presents_ = 0;
  bool keepFrames_ = true;
  bool keepLog_ = true;
  bool speaks_ = false;
  std::vector<std::string> sentences_;
  std::vector<std::string> told_;
};

}  // namespace telva
