#include "web/page_record.hpp"

#include <emscripten.h>

#include <ctime>
#include <optional>
#include <string>

// clang-format off
// Reads the stored text and keeps it for telva_page_record_copy: its size in bytes with the NUL,
// 0 when there is none, -1 when storage is blocked.
EM_JS(int, telva_page_record_read, (void), {
  try {
    const text = window.localStorage.getItem("telva.stats");
    Module.recordRead = text;
    return text === null ? 0 : lengthBytesUTF8(text) + 1;
  } catch (e) {
    return -1;
  }
});
EM_JS(void, telva_page_record_copy, (char* buffer, int size), {
  stringToUTF8(Module.recordRead || "", buffer, size);
  Module.recordRead = null;
});
// Stores the text under the key; 0 when storage refused it (full, or blocked).
EM_JS(int, telva_page_record_store, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    console.warn("telva: the record could not be kept: " + e);
    return 0;
  }
});
// Copies the stored text, as it is, under the first free key from `base`; 0 when it could not.
EM_JS(int, telva_page_record_set_aside, (const char* base), {
  try {
    const text = window.localStorage.getItem("telva.stats");
    let key = UTF8ToString(base);
    for (let n = 2; window.localStorage.getItem(key) !== null; ++n) key = UTF8ToString(base) + "-" + n;
    window.localStorage.setItem(key, text);
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, telva_page_record_shown, (const char* table), {
  Module.page.record(UTF8ToString(table));
});
EM_JS(void, telva_page_record_warn, (const char* line), {
  console.warn(UTF8ToString(line));
});
// clang-format on

namespace telva::web {

namespace {

constexpr const char* kKey = "telva.stats";

struct Stored {
  bool blocked = false;
  std::optional<std::string> text;
};

Stored load() {
  const int size = telva_page_record_read();
  Stored s;
  s.blocked = size < 0;
  if (size > 0) {
    std::string text(static_cast<std::size_t>(size), '\0');
    telva_page_record_copy(text.data(), size);
    text.resize(static_cast<std::size_t>(size) - 1);
    s.text = std::move(text);
  }
  return s;
}

std::string today() {
  return localDate(std::time(nullptr));
}

// The record as stored: none for blocked storage or a later version's record; a damaged text is
// kept aside and a new record starts.
std::optional<Record> current() {
  const Stored stored = load();
  if (stored.blocked) return std::nullopt;
  if (!stored.text) return Record{};
  const ParsedRecord parsed = parseRecord(*stored.text);
  switch (parsed.kind) {
    case ParsedRecord::Kind::Read:
      return parsed.record;
    case ParsedRecord::Kind::Later:
      telva_page_record_warn(("telva: the record in this browser was written by a later TELVA "
                              "(its version " +
                              parsed.problem + "); it is left as it is")
                                 .c_str());
      return std::nullopt;
    case ParsedRecord::Kind::Damaged:
      break;
  }
  // The damaged text is only written over once its copy is kept.
  const std::string aside = std::string(kKey) + ".bad-" + today();
  if (telva_page_record_set_aside(aside.c_str()) == 0) {
    telva_page_record_warn(("telva: the record in this browser could not be read (" +
                            parsed.problem + ") nor kept aside; it is left as it is")
                               .c_str());
    return std::nullopt;
  }
  telva_page_record_warn(("telva: the record in this browser could not be read (" + parsed.problem +
                          "); it is kept under " + aside +
                          " (or the next free name) and a new one starts")
                             .c_str());
  return Record{};
}

}  // namespace

PageRecordKeeper::PageRecordKeeper() {
  const Stored stored = load();
  if (stored.blocked || !stored.text) return;
  const ParsedRecord parsed = parseRecord(*stored.text);
  if (parsed.kind == ParsedRecord::Kind::Read)
    telva_page_record_shown(recordTable(parsed.record).c_str());
}

template <typename Change>
void PageRecordKeeper::change(Change&& apply) {
  std::optional<Record> record = current();
  if (!record) return;
  apply(*record);
  if (telva_page_record_store(kKey, formatRecord(*record).c_str()) != 0)
    telva_page_record_shown(recordTable(*record).c_str());
}

void PageRecordKeeper::gameEnded(ComputerPlay computer, const HandResult& score) {
  change([&](Record& r) { countGame(r, computer, score, today()); });
}

void PageRecordKeeper::gameCut(ComputerPlay computer) {
  change([&](Record& r) { countUnfinished(r, computer, today()); });
}

}  // namespace telva::web
