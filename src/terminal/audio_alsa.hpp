#pragma once
// Pitched tones through an ALSA device. A worker thread loads libasound, opens the device and
// writes the samples, so the game never waits for sound; a device that cannot be opened (no sound card) is noted quietly
// and the caller rings the bell instead. The header names no ALSA type; a build without ALSA
// (audio_none.cpp) has no device at all, so the bell always rings.

#include <chrono>
#include <memory>
#include <string>

namespace telva {

class AlsaTones {
 public:
  enum class State { Opening, Ready, Unavailable };

  // Starts loading libasound and opening `device` in the background and returns at once. ALSA's
  // own error messages are silenced for the whole program: they would land on the game's screen.
  static std::unique_ptr<AlsaTones> start(const std::string& device = "default");
  // Stops the worker; a tone being played is cut short.
  ~AlsaTones();
  AlsaTones(const AlsaTones&) = delete;
  AlsaTones& operator=(const AlsaTones&) = delete;

  // Hands a tone to the worker without waiting. False while the device is still opening or when
  // it could not be opened: the caller rings the bell. A tone asked for while a few are still
  // waiting their turn is dropped (true), so sound never lags far behind the game.
  bool play(int freqHz, int ticks);

  State state() const;
  // Blocks until the device is open or known to be missing; or at most `most`.
  State waitUntilOpened();
  State waitUntilOpened(std::chrono::milliseconds most);
  // Blocks until every tone handed over has been written to the device.
  void waitUntilQuiet();
  // Tones written to the device so far.
  long tonesWritten() const;
  // Why the device is unavailable, in ALSA's words ("" while it opens or once it is ready).
  std::string failure() const;

  struct Impl;

 private:
  explicit AlsaTones(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace telva
