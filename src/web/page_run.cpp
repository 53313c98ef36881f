#include "web/page_run.hpp"

#include <emscripten.h>

#include <string>

#include "console/click.hpp"
#include "game/run.hpp"
#include "rules/hand.hpp"
#include "web/page_keys.hpp"
#include "web/page_options.hpp"
#include "web/page_record.hpp"
#include "web/page_saved_run.hpp"
#include "web/web_backend.hpp"

// clang-format off
EM_JS(int, telva_page_query_size, (void), {
  return lengthBytesUTF8(location.search) + 1;
});
EM_JS(void, telva_page_query, (char* buffer, int size), {
  stringToUTF8(location.search, buffer, size);
});
EM_JS(void, telva_page_started, (const char* layout), {
  Module.page.started(UTF8ToString(layout));
});
EM_JS(void, telva_page_ended, (const char* how, const char* message), {
  Module.page.ended(UTF8ToString(how), UTF8ToString(message));
});
// clang-format on

namespace {
// The run's back end while the run lasts; keys before or after it go nowhere.
telva::web::WebBackend* gRunning = nullptr;

// Whether clicks reach the game (mouse=off leaves them out).
bool gMouse = true;

// The page writes each keydown's KeyboardEvent.key here (UTF-8, NUL-ended) before telva_key.
constexpr int kKeyNameRoom = 32;
char gKeyName[kKeyNameRoom] = {};

const char* layoutName(telva::PageLayout layout) {
  switch (layout) {
    case telva::PageLayout::Grid:
      return "grid";
    case telva::PageLayout::Phone:
      return "phone";
    case telva::PageLayout::Auto:
      break;
  }
  return "auto";
}

const char* endingName(telva::RunOutcome::Kind kind) {
  switch (kind) {
    case telva::RunOutcome::Kind::Closed:
      return "closed";
    case telva::RunOutcome::Kind::Crashed:
      return "crashed";
    case telva::RunOutcome::Kind::Stopped:
      break;
  }
  return "stopped";
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* telva_key_name() {
  return gKeyName;
}

// Called by the page for every keydown. Returns 1 when the browser's own action for the key is to
// be stopped.
extern "C" EMSCRIPTEN_KEEPALIVE int telva_key(int shift, int shortcut) {
  gKeyName[kKeyNameRoom - 1] = '\0';
  if (gRunning == nullptr) return 0;
  telva::web::PageKey k = telva::web::keyForPageEvent(gKeyName, shift != 0, shortcut != 0);
  if (k.key) gRunning->pushInput(*k.key);
  return k.fromBrowser ? 1 : 0;
}

// Called by the page for a press of the main button (or a touch) on the cell at row, column.
extern "C" EMSCRIPTEN_KEEPALIVE void telva_click(int row, int column) {
  if (gRunning == nullptr || !gMouse) return;
  if (row < 1 || row > telva::kScreenRows || column < 1 || column > telva::kScreenColumns) return;
  gRunning->pushInput(telva::Click{row, column});
}

// Called by the phone layout for a tap on the card in `slot` of the player's hand (its place in
// the hand the game last told the page, from 1).
extern "C" EMSCRIPTEN_KEEPALIVE void telva_tap_card(int slot) {
  if (gRunning == nullptr || slot < 1 || slot > telva::kHandCapacity) return;
  gRunning->pushInput(telva::CardTap{slot});
}

namespace telva::web {

int runPage(WebBackend& page, Backend& console) {
  std::string query(static_cast<std::size_t>(telva_page_query_size()), '\0');
  telva_page_query(query.data(), static_cast<int>(query.size()));
  query.resize(query.find('\0'));
  const ParsedCommandLine parsed = optionsFromQuery(query);
  if (!parsed.error.empty()) {
    telva_page_ended("refused", parsed.error.c_str());
    return 0;
  }

  RunOutcome outcome;
  {
    Console con(console);
    GameState state;
    PageRecordKeeper record;
    PageRunStore store;
    gRunning = &page;
    gMouse = parsed.options.mouse;
    telva_page_started(layoutName(parsed.options.layout));
    outcome = runProgram(con, state, parsed.options, &record, &store);
    gRunning = nullptr;
    // The screen the run leaves behind: the cleared screen, or the crash report.
    page.present(con.screen());
  }
  telva_page_ended(endingName(outcome.kind), outcome.message.c_str());
  return 0;
}

}  // namespace telva::web
