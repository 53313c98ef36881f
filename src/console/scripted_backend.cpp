/*
 * Plays scripted keys against a virtual clock, so waits take no real time. Keys move from script_
 * to queued_ when the clock reaches their moment or when the game blocks for input, and takeInput
 * hands them out from there. Only sleep and waitForInput change elapsed_.
 */
#include "console/scripted_backend.hpp"

#include <cmath>

#include "console/faults.hpp"

namespace telva {

ScriptedBackend::ScriptedBackend(double startSecondsSinceMidnight)
    : start_(startSecondsSinceMidnight) {}

void ScriptedBackend::press(const Input& key) {
  script_.push_back({key, std::nullopt});
}

void ScriptedBackend::press(std::initializer_list<Input> keys) {
  for (const auto& k : keys) press(k);
}

void ScriptedBackend::pressAt(double when, const Input& key) {
  script_.push_back({key, when});
  typeDue();
}

void ScriptedBackend::typeDue() {
  // Stops at the first key that is untimed or not yet due, which keeps script order: after
  // press(a), pressAt(0, b) types nothing until a has left the script.
  while (!script_.empty() && script_.front().when && *script_.front().when <= elapsed_) {
    queued_.push_back(script_.front().key);
    script_.pop_front();
  }
}

void ScriptedBackend::record(LogEntry entry) {
  if (keepLog_) log_.push_back(std::move(entry));
}

void ScriptedBackend::present(const Screen& screen) {
  shown_ = screen;
  ++presents_;
}

std::optional<Input> ScriptedBackend::takeInput() {
  typeDue();
  if (queued_.empty()) return std::nullopt;
  const Input k = queued_.front();
  queued_.pop_front();
  if (keepLog_) {
    LogEntry e;
    e.kind = LogEntry::Kind::KeyRead;
    e.key = k;
    e.at = elapsed_;
    record(std::move(e));
  }
  if (hook_) hook_(k);
  return k;
}

void ScriptedBackend::sleep(double seconds, bool stopOnKey, double requested) {
  // An entry holds a whole screen: with the log off (long runs) none is made at all.
  if (keepLog_) {
    LogEntry e;
    e.kind = stopOnKey ? LogEntry::Kind::Pause : LogEntry::Kind::Wait;
    e.seconds = requested;
    e.at = elapsed_;
    if (keepFrames_) e.frame = shown_;
    record(std::move(e));
  }
  typeDue();
  const double end = elapsed_ + seconds;
  if (stopOnKey) {
    if (!queued_.empty()) return;
    // With the clock at 10, a 5 second pause and a key due at 12 end at 12. A key due at exactly
    // 15 lets the pause run out and is typed by the last typeDue.
    if (!script_.empty() && script_.front().when && *script_.front().when < end) {
      elapsed_ = std::max(elapsed_, *script_.front().when);
      typeDue();
      return;
    }
  }
  elapsed_ = end;
  typeDue();
}

void ScriptedBackend::waitForInput() {
  typeDue();
  if (!queued_.empty()) return;
  if (script_.empty() && idle_) {
    if (auto k = idle_()) {
      queued_.push_back(*k);
      return;
    }
  }
  if (script_.empty()) {
    throw RunStop{RunStop::Why::ScriptEnded, 0,
                  "the scripted keys ran out while the game waited for a key"};
  }
  Scripted next = script_.front();
  script_.pop_front();
  // A timed key takes the clock forward to its moment; an untimed one leaves it where it is.
  if (next.when) elapsed_ = std::max(elapsed_, *next.when);
  queued_.push_back(next.key);
}

void ScriptedBackend::tone(int freqHz, int ticks) {
  if (!keepLog_) return;
  LogEntry e;
  e.kind = LogEntry::Kind::Tone;
  e.freqHz = freqHz;
  e.ticks = ticks;
  e.at = elapsed_;
  record(std::move(e));
}

double ScriptedBackend::secondsSinceMidnight() {
  // Wraps at midnight: a start of 86390 with 20 seconds elapsed gives 10.
  return std::fmod(start_ + elapsed_, 24 * 3600.0);
}

}  // namespace telva
