#pragma once
// The page's run: reads the options from the page's address, plays the run and tells the page how
// it ended (the cleared screen, a crash report, or the message for a bad address). Keys from the
// page reach `page` while the run lasts.

#include "console/backend.hpp"
#include "web/web_backend.hpp"

namespace telva::web {

// `console` is the back end the game's console uses: `page` itself, or one in front of it.
int runPage(WebBackend& page, Backend& console);

}  // namespace telva::web
