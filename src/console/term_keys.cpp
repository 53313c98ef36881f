/*
 * Turns terminal input into the game's key strings. Plain bytes go through keyForByte(), keys that
 * curses has decoded go through keyForCursesName(), and both give the same string for Enter.
 */
#include "console/term_keys.hpp"

#include "console/console.hpp"

namespace telva::term {

namespace {

// The scan code is unsigned because F11 and F12 use 133 and 134, beyond a signed char.
struct NamedKey {
  std::string_view name;
  unsigned char scan;
};

// The keypad's own names (A1 top left ... C3 bottom right) share the scan codes of the keys
// they stand for.
constexpr NamedKey kExtendedKeys[] = {
    {"KEY_UP", key::kScanUp},
    {"KEY_DOWN", key::kScanDown},
    {"KEY_LEFT", key::kScanLeft},
    {"KEY_RIGHT", key::kScanRight},
    {"KEY_END", key::kScanEnd},
    {"KEY_HOME", key::kScanHome},
    {"KEY_PPAGE", key::kScanPageUp},
    {"KEY_NPAGE", key::kScanPageDown},
    {"KEY_IC", key::kScanInsert},
    {"KEY_DC", key::kScanDelete},
    {"KEY_A1", key::kScanHome},
    {"KEY_A3", key::kScanPageUp},
    {"KEY_B2", 76},
    {"KEY_C1", key::kScanEnd},
    {"KEY_C3", key::kScanPageDown},
    {"KEY_BTAB", 15},
    {"KEY_F(1)", 59},
    {"KEY_F(2)", 60},
    {"KEY_F(3)", 61},
    {"KEY_F(4)", 62},
    {"KEY_F(5)", 63},
    {"KEY_F(6)", 64},
    {"KEY_F(7)", 65},
    {"KEY_F(8)", 66},
    {"KEY_F(9)", 67},
    {"KEY_F(10)", 68},
    {"KEY_F(11)", 133},
    {"KEY_F(12)", 134},
    {"KEY_SLEFT", 115},
    {"KEY_SRIGHT", 116},
    {"KEY_FIND", key::kScanHome},
};

constexpr char kBackspace = 8;

}  // namespace

std::string keyForByte(unsigned char byte) {
  if (byte == '\r' || byte == '\n') return key::kEnterKey;
  // Built with an explicit length of 1, so a NUL byte still gives a one-character string.
  return std::string(1, static_cast<char>(byte));
}

std::optional<std::string> keyForCursesName(std::string_view name) {
  // Enter and Backspace are ordinary characters, not extended keys, so they are answered before
  // the table.
  if (name == "KEY_ENTER") return key::kEnterKey;
  if (name == "KEY_BACKSPACE") return std::string(1, kBackspace);
  for (const NamedKey& k : kExtendedKeys) {
    // Names must match exactly: "KEY_F(1)" gives scan code 59, while "KEY_F(13)" runs through the
    // table and gives none.
    if (k.name == name) return key::extended(k.scan);
  }
  return std::nullopt;
}

}  // namespace telva::term
