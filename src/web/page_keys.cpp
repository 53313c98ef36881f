#include "web/page_keys.hpp"

#include "console/console.hpp"

namespace telva::web {

namespace {

struct NamedKey {
  std::string_view name;
  unsigned char scan;
  bool browserKeeps;  // the browser's own action for the key goes ahead too
};

constexpr NamedKey kExtendedKeys[] = {
    {"ArrowUp", key::kScanUp, false},
    {"ArrowDown", key::kScanDown, false},
    {"ArrowLeft", key::kScanLeft, false},
    {"ArrowRight", key::kScanRight, false},
    {"End", key::kScanEnd, false},
    {"Home", key::kScanHome, false},
    {"PageUp", key::kScanPageUp, false},
    {"PageDown", key::kScanPageDown, false},
    {"Insert", key::kScanInsert, false},
    {"Delete", key::kScanDelete, false},
    {"Clear", 76, false},  // the keypad's 5 without Num Lock
    {"F1", 59, true},
    {"F2", 60, true},
    {"F3", 61, true},
    {"F4", 62, true},
    {"F5", 63, true},
    {"F6", 64, true},
    {"F7", 65, true},
    {"F8", 66, true},
    {"F9", 67, true},
    {"F10", 68, true},
    {"F11", 133, true},
    {"F12", 134, true},
};

constexpr unsigned char kScanBackTab = 15;

}  // namespace

PageKey keyForPageEvent(std::string_view name, bool shift, bool shortcut) {
  if (shortcut) return {};
  if (name == "Enter") return {key::kEnterKey, true};
  if (name == "Escape") return {key::kEscKey, true};
  if (name == "Backspace") return {Key('\b'), true};
  // Tab keeps moving the focus, as a browser user expects.
  if (name == "Tab") return {shift ? key::extended(kScanBackTab) : Key('\t'), false};
  for (const NamedKey& k : kExtendedKeys) {
    if (k.name == name) return {key::extended(k.scan), !k.browserKeeps};
  }
  // A printable character of the PC keyboard's own (ASCII) set; other characters and the named
  // keys without a PC code (Shift, Dead, media keys) mean nothing to the game.
  if (name.size() == 1 && name[0] >= ' ' && name[0] <= '~') return {Key(name[0]), true};
  return {};
}

}  // namespace telva::web
