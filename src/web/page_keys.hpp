#pragma once
// Keys as the page's keyboard events give them (KeyboardEvent.key), turned into the game's keys:
// a character, or an extended key by its PC scan code.

#include <optional>
#include <string_view>

#include "console/input.hpp"

namespace telva::web {

struct PageKey {
  std::optional<Key> key;    // none: the game gets nothing
  bool fromBrowser = false;  // true: the browser's own use of the key is stopped
};

// `name` is KeyboardEvent.key; `shortcut` is set while Ctrl, Alt or the Meta key is held (AltGr
// alone, which types characters on many layouts, does not count). Shortcuts stay the browser's,
// and so do the keys the browser uses that the game has no use for (Tab, the function keys):
// the game still hears those, so that any key ends a pause as on the PC.
PageKey keyForPageEvent(std::string_view name, bool shift, bool shortcut);

}  // namespace telva::web
