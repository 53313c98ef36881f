// The tones of a build without ALSA: no device ever opens, so the terminal rings the bell for
// every tone, as it does on a machine without a sound card.
#include "terminal/audio_alsa.hpp"

#include <utility>

namespace telva {

struct AlsaTones::Impl {
  std::string failure;
};

std::unique_ptr<AlsaTones> AlsaTones::start(const std::string& device) {
  auto impl = std::make_unique<Impl>();
  impl->failure = "cannot open \"" + device + "\": this build of telva has no ALSA support";
  return std::unique_ptr<AlsaTones>(new AlsaTones(std::move(impl)));
}

AlsaTones::AlsaTones(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AlsaTones::~AlsaTones() = default;

bool AlsaTones::play(int, int) { return false; }

AlsaTones::State AlsaTones::state() const { return State::Unavailable; }

AlsaTones::State AlsaTones::waitUntilOpened() { return State::Unavailable; }

AlsaTones::State AlsaTones::waitUntilOpened(std::chrono::milliseconds) {
  return State::Unavailable;
}

void AlsaTones::waitUntilQuiet() {}

std::string AlsaTones::failure() const { return impl_->failure; }

long AlsaTones::tonesWritten() const { return 0; }

}  // namespace telva
