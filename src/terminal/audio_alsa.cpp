// The ALSA side of the terminal's tones: one worker thread loads libasound, then owns the PCM
// device from opening to closing; the game only puts tones in a short queue. The library is
// loaded by the worker, not linked: a run that plays no tone never maps or relocates it, which
// took the loader more instructions at each start than the rest of the program.
#include "terminal/audio_alsa.hpp"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "console/tone_synth.hpp"

namespace telva {

namespace {

// Room for a beep and the few that follow it at once (a refusal, then a toggle).
constexpr std::size_t kMostWaitingTones = 3;
// How much sound the device may hold ahead of the speaker; short, so a tone sounds promptly.
constexpr unsigned kDeviceLatencyUs = 50000;

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The few calls of libasound the tones make, found in the library once it is loaded.
struct Alsa {
  decltype(&snd_lib_error_set_handler) lib_error_set_handler;
  decltype(&snd_strerror) strerror;
  decltype(&snd_pcm_open) pcm_open;
  decltype(&snd_pcm_nonblock) pcm_nonblock;
  decltype(&snd_pcm_set_params) pcm_set_params;
  decltype(&snd_pcm_writei) pcm_writei;
  decltype(&snd_pcm_recover) pcm_recover;
  decltype(&snd_pcm_drain) pcm_drain;
  decltype(&snd_pcm_prepare) pcm_prepare;
  decltype(&snd_pcm_drop) pcm_drop;
  decltype(&snd_pcm_close) pcm_close;
};

template <typename F>
bool find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// libasound, loaded once for the whole program and kept (ALSA's error messages silenced in it:
// they would land on the game's screen); null with `why` set where it cannot be loaded.
const Alsa* loadAlsa(std::string& why) {
  static std::once_flag once;
  static Alsa alsa;
  static const Alsa* loaded = nullptr;
  static std::string failure;
  std::call_once(once, [] {
    // The name of the library ALSA's headers were built against, as the linker would record it.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* error = dlerror();
      failure = std::string("cannot load libasound: ") + (error ? error : "not found");
      return;
    }
    const bool all =
        find(library, "snd_lib_error_set_handler", alsa.lib_error_set_handler) &&
        find(library, "snd_strerror", alsa.strerror) && find(library, "snd_pcm_open", alsa.pcm_open) &&
        find(library, "snd_pcm_nonblock", alsa.pcm_nonblock) &&
        find(library, "snd_pcm_set_params", alsa.pcm_set_params) &&
        find(library, "snd_pcm_writei", alsa.pcm_writei) &&
        find(library, "snd_pcm_recover", alsa.pcm_recover) &&
        find(library, "snd_pcm_drain", alsa.pcm_drain) &&
        find(library, "snd_pcm_prepare", alsa.pcm_prepare) &&
        find(library, "snd_pcm_drop", alsa.pcm_drop) && find(library, "snd_pcm_close", alsa.pcm_close);
    if (!all) {
      failure = "cannot use libasound: it lacks a function the tones need";
      return;
    }
    alsa.lib_error_set_handler(ignoreAlsaError);
    loaded = &alsa;
  });
  why = failure;
  return loaded;
}

struct Tone {
  int freqHz;
  int ticks;
};

}  // namespace

struct AlsaTones::Impl {
  std::string device;
  mutable std::mutex mutex;
  std::condition_variable changed;
  State state = State::Opening;
  std::string failure;
  std::deque<Tone> waiting;
  bool writing = false;
  bool stopping = false;
  long written = 0;
  std::thread worker;

  const Alsa* alsa = nullptr;

  void run();
  snd_pcm_t* openDevice(std::string& why);
  void writeTone(snd_pcm_t* pcm, const Tone& tone);
};

snd_pcm_t* AlsaTones::Impl::openDevice(std::string& why) {
  alsa = loadAlsa(why);
  if (alsa == nullptr) return nullptr;
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking: a device held by another program must not hold up the worker.
  int err = alsa->pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (err < 0) {
    why = "cannot open \"" + device + "\": " + alsa->strerror(err);
    return nullptr;
  }
  err = alsa->pcm_nonblock(pcm, 0);
  if (err >= 0) {
    err = alsa->pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                               kToneSampleRate, 1, kDeviceLatencyUs);
  }
  if (err < 0) {
    why = "cannot set up \"" + device + "\": " + alsa->strerror(err);
    alsa->pcm_close(pcm);
    return nullptr;
  }
  return pcm;
}

void AlsaTones::Impl::writeTone(snd_pcm_t* pcm, const Tone& tone) {
  const std::vector<std::int16_t> samples =
      synthesizeTone(tone.freqHz, tone.ticks, kToneSampleRate);
  std::size_t done = 0;
  while (done < samples.size()) {
    const snd_pcm_sframes_t n =
        alsa->pcm_writei(pcm, samples.data() + done, samples.size() - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
    } else if (alsa->pcm_recover(pcm, static_cast<int>(n), 1) < 0) {
      return;  // the device is gone: this tone is lost, and later ones try again
    }
  }
}

void AlsaTones::Impl::run() {
  std::string why;
  snd_pcm_t* pcm = openDevice(why);
  std::unique_lock lock(mutex);
  state = pcm ? State::Ready : State::Unavailable;
  failure = why;
  changed.notify_all();
  if (!pcm) return;
  for (;;) {
    changed.wait(lock, [this] { return stopping || !waiting.empty(); });
    if (stopping) break;
    const Tone tone = waiting.front();
    waiting.pop_front();
    writing = true;
    lock.unlock();
    writeTone(pcm, tone);
    lock.lock();
    ++written;
    if (waiting.empty() && !stopping) {
      // Let the last tone finish, then be ready to start afresh; an underrun is no fault here.
      lock.unlock();
      alsa->pcm_drain(pcm);
      alsa->pcm_prepare(pcm);
      lock.lock();
    }
    writing = false;
    changed.notify_all();
  }
  lock.unlock();
  alsa->pcm_drop(pcm);
  alsa->pcm_close(pcm);
}

std::unique_ptr<AlsaTones> AlsaTones::start(const std::string& device) {
#ifdef M_ARENA_MAX
  // The worker's allocations (ALSA's configuration as it is read, some 130 KB) from the program's
  // one heap, which has room for most of them, rather than from a heap of their own for one
  // thread: about 36 KB less peak memory once a tone has played.
  mallopt(M_ARENA_MAX, 1);
#endif
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  // The worker takes no signals: the game's waits are the ones that must wake for them.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  Impl* self = impl.get();
  try {
    impl->worker = std::thread([self] { self->run(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return nullptr;  // no thread, no pitched tones: the bell it is
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return std::unique_ptr<AlsaTones>(new AlsaTones(std::move(impl)));
}

AlsaTones::AlsaTones(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AlsaTones::~AlsaTones() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->changed.notify_all();
  impl_->worker.join();
}

bool AlsaTones::play(int freqHz, int ticks) {
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->state != State::Ready) return false;
    if (impl_->waiting.size() >= kMostWaitingTones) return true;
    impl_->waiting.push_back(Tone{freqHz, ticks});
  }
  impl_->changed.notify_all();
  return true;
}

AlsaTones::State AlsaTones::state() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->state;
}

AlsaTones::State AlsaTones::waitUntilOpened() {
  std::unique_lock lock(impl_->mutex);
  impl_->changed.wait(lock, [this] { return impl_->state != State::Opening; });
  return impl_->state;
}

AlsaTones::State AlsaTones::waitUntilOpened(std::chrono::milliseconds most) {
  std::unique_lock lock(impl_->mutex);
  impl_->changed.wait_for(lock, most, [this] { return impl_->state != State::Opening; });
  return impl_->state;
}

void AlsaTones::waitUntilQuiet() {
  std::unique_lock lock(impl_->mutex);
  impl_->changed.wait(lock, [this] {
    return impl_->state != State::Ready || (impl_->waiting.empty() && !impl_->writing);
  });
}

std::string AlsaTones::failure() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->failure;
}

long AlsaTones::tonesWritten() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->written;
}

}  // namespace telva
