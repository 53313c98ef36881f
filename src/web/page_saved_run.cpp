#include "web/page_saved_run.hpp"

#include <emscripten.h>

#include <ctime>
#include <string>

#include "game/record.hpp"

// clang-format off
// Reads the stored run and keeps it for telva_page_run_copy: its size in bytes with the NUL, 0
// when there is none, -1 when storage is blocked.
EM_JS(int, telva_page_run_read, (void), {
  try {
    const text = window.localStorage.getItem("telva.run");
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
    window.localStorage.setItem("telva.run", UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, telva_page_run_remove, (void), {
  try {
    window.localStorage.removeItem("telva.run");
  } catch (e) {
  }
});
// Moves the stored run, as it is, to the first free key from `base`; 0 when it could not.
EM_JS(int, telva_page_run_set_aside, (const char* base), {
  try {
    const text = window.localStorage.getItem("telva.run");
    let key = UTF8ToString(base);
    for (let n = 2; window.localStorage.getItem(key) !== null; ++n) key = UTF8ToString(base) + "-" + n;
    window.localStorage.setItem(key, text);
    window.localStorage.removeItem("telva.run");
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, telva_page_run_warn, (const char* line), {
  console.warn(UTF8ToString(line));
});
// clang-format on

namespace telva::web {

std::optional<std::string> PageRunStore::load() {
  const int size = telva_page_run_read();
  if (size <= 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  telva_page_run_copy(text.data(), size);
  text.resize(static_cast<std::size_t>(size) - 1);
  return text;
}

void PageRunStore::save(const std::string& text) {
  if (telva_page_run_store(text.c_str()) != 0 || warnedFull_) return;
  warnedFull_ = true;
  telva_page_run_warn("telva: the run could not be kept in this browser's storage");
}

void PageRunStore::clear() {
  telva_page_run_remove();
}

void PageRunStore::setAside(std::string_view why) {
  const std::string aside = "telva.run.bad-" + localDate(std::time(nullptr));
  const bool kept = telva_page_run_set_aside(aside.c_str()) != 0;
  telva_page_run_warn(("telva: the run kept in this browser could not be taken up (" +
                       std::string(why) + ")" +
                       (kept ? "; it is kept under " + aside + " and a new run starts"
                             : "; a new run starts"))
                          .c_str());
}

void PageRunStore::leaveLater(std::string_view version) {
  telva_page_run_warn(("telva: the run kept in this browser was written by a later TELVA (its "
                       "version " +
                       std::string(version) + "); it is left as it is, and this run is not kept")
                          .c_str());
}

}  // namespace telva::web
