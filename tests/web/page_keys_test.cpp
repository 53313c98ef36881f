// The page's keyboard events as the game's keys, and which keys stay the browser's.

#include "web/page_keys.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "support/input_print.hpp"

namespace telva::web {
namespace {

struct KeyCase {
  const char* name;
  bool shift;
  std::optional<Key> key;  // what the game gets (none for nothing)
  bool stopsBrowser;
};

TEST(PageKeys, EventsBecomeTheGamesKeys) {
  const KeyCase cases[] = {
      // The keys the game plays with; the browser's own use of them (scrolling) is stopped.
      {"ArrowUp", false, key::kUp, true},
      {"ArrowDown", false, key::kDown, true},
      {"ArrowLeft", false, key::kLeft, true},
      {"ArrowRight", false, key::kRight, true},
      {"End", false, key::kEnd, true},
      {"Enter", false, key::kEnterKey, true},
      {"Escape", false, key::kEscKey, true},
      // Letters and symbols as typed; the game folds the case itself.
      {"s", false, Key('s'), true},
      {"S", true, Key('S'), true},
      {"?", true, Key('?'), true},
      {"/", false, Key('/'), true},
      {" ", false, Key(' '), true},
      {"~", true, Key('~'), true},
      // Other PC keys have their scan codes, as in the terminal.
      {"Home", false, key::extended(key::kScanHome), true},
      {"PageUp", false, key::extended(key::kScanPageUp), true},
      {"PageDown", false, key::extended(key::kScanPageDown), true},
      {"Insert", false, key::extended(key::kScanInsert), true},
      {"Delete", false, key::extended(key::kScanDelete), true},
      {"Clear", false, key::extended(76), true},
      {"Backspace", false, Key('\b'), true},
      // The game hears these (any key ends a pause) but the browser keeps them: focus, help,
      // reload, full screen, developer tools.
      {"Tab", false, Key('\t'), false},
      {"Tab", true, key::extended(15), false},
      {"F1", false, key::extended(59), false},
      {"F5", false, key::extended(63), false},
      {"F10", false, key::extended(68), false},
      {"F11", false, key::extended(133), false},
      {"F12", false, key::extended(134), false},
      // Keys without a PC code mean nothing, and nothing is stopped.
      {"Shift", true, std::nullopt, false},
      {"Control", false, std::nullopt, false},
      {"Dead", false, std::nullopt, false},
      {"Unidentified", false, std::nullopt, false},
      {"AudioVolumeUp", false, std::nullopt, false},
      {"\xc3\xa9", false, std::nullopt, false},  // é: not in the PC keyboard's ASCII set
      {"", false, std::nullopt, false},
  };
  for (const KeyCase& c : cases) {
    const PageKey got = keyForPageEvent(c.name, c.shift, false);
    EXPECT_EQ(got.key, c.key) << c.name;
    EXPECT_EQ(got.fromBrowser, c.stopsBrowser) << c.name;
  }
}

TEST(PageKeys, ShortcutsStayTheBrowsersAndTheGameHearsNothing) {
  for (const char* name : {"r", "c", "a", "ArrowLeft", "Enter", "Escape", "F5", "Tab", "+"}) {
    const PageKey got = keyForPageEvent(name, false, true);
    EXPECT_EQ(got.key, std::nullopt) << name;
    EXPECT_FALSE(got.fromBrowser) << name;
  }
}

}  // namespace
}  // namespace telva::web
