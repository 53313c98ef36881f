#include "web/web_backend.hpp"

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "console/tone_synth.hpp"
#include "web/page_cells.hpp"

// The page's side of each call: the `page` object that web/shell.html hands to the module.
// clang-format off
EM_JS(void, telva_page_draw, (const std::uint32_t* cells, int count), {
  Module.page.draw(HEAPU32.subarray(cells >> 2, (cells >> 2) + count * 4));
});
EM_ASYNC_JS(void, telva_page_wait, (double ms, int stopOnKey), {
  await Module.page.wait(ms, stopOnKey !== 0);
});
EM_JS(void, telva_page_key_arrived, (void), {
  Module.page.keyArrived();
});
EM_JS(void, telva_page_tone, (int freqHz, double seconds), {
  Module.page.tone(freqHz, seconds);
});
EM_JS(void, telva_page_say, (const char* sentence, int length), {
  Module.page.say(UTF8ToString(sentence, length));
});
EM_JS(void, telva_page_tell, (const char* message, int length), {
  Module.page.tell(UTF8ToString(message, length));
});
EM_JS(double, telva_page_clock, (void), {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
         now.getMilliseconds() / 1000;
});
// clang-format on

namespace telva::web {

namespace {
// A stretch of the game without a real wait gives the browser a turn after this long.
constexpr double kLongestBusyMs = 50;
}  // namespace

void WebBackend::pushInput(const Input& key) {
  keys_.push_back(key);
  telva_page_key_arrived();
}

void WebBackend::present(const Screen& screen) {
  const std::vector<CellChange> changes = changedCells(shown_, screen, !drawnOnce_);
  drawnOnce_ = true;
  shown_ = screen;
  if (changes.empty()) return;
  // Filled in place, as changedCells fills its list: no call a cell.
  std::vector<std::uint32_t> packed(changes.size() * 4);
  std::uint32_t* out = packed.data();
  for (const CellChange& c : changes) {
    *out++ = c.index;
    *out++ = c.pc;
    *out++ = static_cast<std::uint32_t>(c.glyph);
    *out++ = static_cast<std::uint32_t>(c.fg) | (static_cast<std::uint32_t>(c.bg) << 8);
  }
  telva_page_draw(packed.data(), static_cast<int>(changes.size()));
}

std::optional<Input> WebBackend::takeInput() {
  if (keys_.empty()) return std::nullopt;
  const Input k = keys_.front();
  keys_.pop_front();
  return k;
}

void WebBackend::yieldNowAndThen() {
  const double now = emscripten_get_now();
  if (now - lastYieldMs_ < kLongestBusyMs) return;
  telva_page_wait(0, 0);
  lastYieldMs_ = emscripten_get_now();
}

void WebBackend::sleep(double seconds, bool stopOnKey, double /*requested*/) {
  // A key that is already waiting ends the sleep before it starts; it stays queued for takeKey.
  if (stopOnKey && !keys_.empty()) return;
  if (seconds <= 0) {
    yieldNowAndThen();
    return;
  }
  telva_page_wait(seconds * 1000.0, stopOnKey ? 1 : 0);
  lastYieldMs_ = emscripten_get_now();
}

void WebBackend::waitForInput() {
  // A negative time is no deadline: only a key ends the wait.
  while (keys_.empty()) telva_page_wait(-1, 1);
  lastYieldMs_ = emscripten_get_now();
}

void WebBackend::tone(int freqHz, int ticks) {
  if (ticks <= 0) return;
  telva_page_tone(freqHz, ticks / kClockTicksPerSecond);
}

void WebBackend::say(std::string_view sentence) {
  // The length goes along because a string_view need not end in a null character.
  telva_page_say(sentence.data(), static_cast<int>(sentence.size()));
}

void WebBackend::tell(std::string_view message) {
  telva_page_tell(message.data(), static_cast<int>(message.size()));
}

double WebBackend::secondsSinceMidnight() {
  return telva_page_clock();
}

}  // namespace telva::web
