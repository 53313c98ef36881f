#include "web/page_saved_run.hpp"

#include <emscripten.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "game/record.hpp"

// clang-format off
// Reads the stored run and keeps it for telva_page_run_copy: its size in bytes with the NUL, 0
// when there is none, -1 when storage is blocked.
// The run's key is the tab's own (Module.runKey, see the page's shell); none when every key is
// another tab's: then nothing is kept, as with storage blocked.
EM_JS(int, telva_page_run_read, (void), {
  try {
    if (!Module.runKey) return -1;
    const text = window.localStorage.getItem(Module.runKey);
    Module.runRead = text;
    return text === null ? 0 : lengthBytesUTF8(text) + 1;
  } catch (e) {
    return -1;
  }
});
EM_JS(void, telva_page_run_copy, (char* buffer, int size), {
  stringToUTF8(Module.runRead || "", buffer, size);
  Module.runRead = null;
});
// 0 when storage refused it (full, or blocked).
EM_JS(int, telva_page_run_store, (const char* text), {
  try {
    window.localStorage.setItem(Module.runKey, UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, telva_page_run_remove, (void), {
  try {
    window.localStorage.removeItem(Module.runKey);
  } catch (e) {
  }
});
// Moves the stored run, as it is, to the first free key from its own key and ".bad-" `date`; the
// size of that key's name with the NUL (for telva_page_run_aside_copy), 0 when it could not.
EM_JS(int, telva_page_run_set_aside, (const char* date), {
  try {
    const text = window.localStorage.getItem(Module.runKey);
    const base = Module.runKey + ".bad-" + UTF8ToString(date);
    let key = base;
    for (let n = 2; window.localStorage.getItem(key) !== null; ++n) key = base + "-" + n;
    window.localStorage.setItem(key, text);
    window.localStorage.removeItem(Module.runKey);
    Module.runAside = key;
    return lengthBytesUTF8(key) + 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, telva_page_run_aside_copy, (char* buffer, int size), {
  stringToUTF8(Module.runAside || "", buffer, size);
});
EM_JS(void, telva_page_run_warn, (const char* line), {
  console.warn(UTF8ToString(line));
});
// clang-format on

namespace telva::web {

std::optional<SavedRun> PageRunStore::load() {
  const int size = telva_page_run_read();
  // Storage blocked, as where a site may keep nothing: the page plays without a run kept.
  blocked_ = size < 0;
  if (size <= 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  telva_page_run_copy(text.data(), size);
  text.resize(static_cast<std::size_t>(size) - 1);
  ParsedSavedRun parsed = parseSavedRun(text);
  switch (parsed.kind) {
    case ParsedSavedRun::Kind::Read:
      return std::move(parsed.saved);
    case ParsedSavedRun::Kind::Later:
      setAside("written by a later TELVA, its version " + parsed.problem);
      break;
    case ParsedSavedRun::Kind::Damaged:
      setAside(parsed.problem);
      break;
  }
  return std::nullopt;
}

void PageRunStore::save(const SavedRun& run) {
  if (blocked_ || telva_page_run_store(formatSavedRun(run).c_str()) != 0 || warnedFull_) return;
  warnedFull_ = true;
  telva_page_run_warn("telva: the run could not be kept in this browser's storage");
}

void PageRunStore::clear() {
  telva_page_run_remove();
}

void PageRunStore::setAside(std::string_view why) {
  const int size = telva_page_run_set_aside(localDate(std::time(nullptr)).c_str());
  const bool kept = size > 0;
  std::string aside(static_cast<std::size_t>(std::max(size, 1)), '\0');
  if (kept) telva_page_run_aside_copy(aside.data(), size);
  aside.resize(aside.find('\0'));
  telva_page_run_warn(("telva: the run kept in this browser could not be taken up (" +
                       std::string(why) + ")" +
                       (kept ? "; it is kept under " + aside + " and a new run starts"
                             : "; a new run starts"))
                          .c_str());
}

}  // namespace telva::web
