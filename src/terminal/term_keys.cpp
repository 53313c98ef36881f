#include "terminal/term_keys.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <utility>

#include "console/console.hpp"

namespace telva::term {

namespace {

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
constexpr unsigned char kEscByte = 27;

// The PC's scan codes for Alt and a key: the letters by their rows, the digits and the other
// characters by the key they are on, shifted or not.
constexpr std::string_view kAltRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr unsigned char kAltRowStart[] = {16, 30, 44};
struct AltKey {
  char ch;
  unsigned char scan;
};
constexpr AltKey kAltOthers[] = {
    {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127},
    {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131}, {'!', 120}, {'@', 121}, {'#', 122}, {'$', 123},
    {'%', 124}, {'^', 125}, {'&', 126}, {'*', 127}, {'(', 128}, {')', 129}, {'_', 130}, {'+', 131},
    {'[', 26},  {']', 27},  {'{', 26},  {'}', 27},  {';', 39},  {':', 39},  {'\'', 40}, {'"', 40},
    {'`', 41},  {'~', 41},  {'\\', 43}, {'|', 43},  {',', 51},  {'<', 51},  {'.', 52},  {'>', 52},
    {'/', 53},  {'?', 53},  {' ', 57},
};
constexpr unsigned char kScanAltEsc = 1;
constexpr unsigned char kScanAltBackspace = 14;
constexpr unsigned char kScanAltEnter = 28;
constexpr unsigned char kScanAltTab = 165;

bool inRange(unsigned char b, unsigned char low, unsigned char high) {
  return b >= low && b <= high;
}

// Parameter and intermediate bytes of a CSI or SS3 sequence, then its final byte.
bool isParameter(unsigned char b) {
  return inRange(b, 0x30, 0x3f);
}
bool isIntermediate(unsigned char b) {
  return inRange(b, 0x20, 0x2f);
}
bool isFinal(unsigned char b) {
  return inRange(b, 0x40, 0x7e);
}

// Bytes in a UTF-8 character that starts with `lead`.
std::size_t utf8Length(unsigned char lead) {
  if (inRange(lead, 0xc0, 0xdf)) return 2;
  if (inRange(lead, 0xe0, 0xef)) return 3;
  if (inRange(lead, 0xf0, 0xf7)) return 4;
  return 1;
}

}  // namespace

Key keyForByte(unsigned char byte) {
  if (byte == '\r' || byte == '\n') return key::kEnterKey;
  return Key(static_cast<char>(byte));
}

Key altKey(unsigned char ch) {
  const auto lower = static_cast<char>(std::tolower(ch));
  for (std::size_t row = 0; row < std::size(kAltRows); ++row) {
    const std::size_t at = kAltRows[row].find(lower);
    if (at != std::string_view::npos && ch < 128)
      return key::extended(static_cast<unsigned char>(kAltRowStart[row] + at));
  }
  for (const AltKey& k : kAltOthers)
    if (static_cast<unsigned char>(k.ch) == ch) return key::extended(k.scan);
  return key::extended(kScanUnknown);
}

int escapeDelayFrom(const char* text, int fallback) {
  if (text == nullptr || !std::isdigit(static_cast<unsigned char>(*text))) return fallback;
  errno = 0;
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || ms > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(ms);
}

std::optional<Key> keyForCursesName(std::string_view name) {
  if (name == "KEY_ENTER") return key::kEnterKey;
  if (name == "KEY_BACKSPACE") return Key(kBackspace);
  for (const NamedKey& k : kExtendedKeys) {
    if (k.name == name) return key::extended(k.scan);
  }
  return std::nullopt;
}

}  // namespace telva::term

namespace telva::term {

namespace {

// Bits of a report's button number.
constexpr int kButtonBits = 3;
constexpr int kModifierBits = 4 | 8 | 16;  // Shift, Alt, Ctrl; 32 is motion, 64 the wheel
constexpr int kWheelBit = 64;
constexpr int kX10Release = 3;
constexpr int kX10Offset = 32;
// An SGR report's numbers: more digits than this are no report a terminal sends.
constexpr std::size_t kLongestNumber = 5;
// A report of a cell past this is taken for no click: no window the game fits in is that large.
constexpr int kLargestCell = 255;

}  // namespace

std::optional<Input> KeyDecoder::mouseKey(int button, int column, int row, bool press) const {
  if (!press) return std::nullopt;
  const bool left = (button & ~kModifierBits) == 0;  // the first button, not moving
  if (!clicks_) return key::extended(kScanUnknown);
  // Another button, the wheel or motion does nothing at all: as a key it would end a pause or
  // leave the help page under a player who only scrolled.
  if (!left) return std::nullopt;
  if (row >= 1 && column >= 1 && row <= kLargestCell && column <= kLargestCell)
    return Click{row, column};
  return key::extended(kScanUnknown);
}

std::optional<KeyDecoder::Match> KeyDecoder::matchMouse(std::string_view s, bool complete) const {
  const Match wait{};
  if (s[2] == 'M') {
    // X10: the button, the column and the row, each a byte 32 above its value.
    constexpr std::size_t kLength = 6;
    if (s.size() < kLength) return complete ? Match{s.size(), key::extended(kScanUnknown)} : wait;
    const int button = static_cast<unsigned char>(s[3]) - kX10Offset;
    const int column = static_cast<unsigned char>(s[4]) - kX10Offset;
    const int row = static_cast<unsigned char>(s[5]) - kX10Offset;
    const bool release = (button & kWheelBit) == 0 && (button & kButtonBits) == kX10Release;
    return Match{kLength, mouseKey(button, column, row, !release)};
  }
  // SGR: three numbers after "<", separated by ";", and M for a press or m for a release.
  int numbers[3] = {0, 0, 0};
  std::size_t i = 3;
  for (int k = 0; k < 3; ++k) {
    const std::size_t start = i;
    while (i < s.size() && i - start <= kLongestNumber &&
           std::isdigit(static_cast<unsigned char>(s[i])))
      numbers[k] = numbers[k] * 10 + (s[i++] - '0');
    if (i == s.size()) return complete ? std::nullopt : std::optional<Match>(wait);
    if (i == start || i - start > kLongestNumber) return std::nullopt;
    const char expected = k < 2 ? ';' : 'M';
    if (s[i] != expected && !(k == 2 && s[i] == 'm')) return std::nullopt;
    ++i;
  }
  return Match{i, mouseKey(numbers[0], numbers[1], numbers[2], s[i - 1] == 'M')};
}

KeyDecoder::KeyDecoder(std::vector<KeySequence> known) : known_(std::move(known)) {}

bool KeyDecoder::feed(std::string_view bytes, std::deque<Input>& keys) {
  const bool wasPending = pending();
  std::string all = std::move(held_);
  all.append(bytes);
  held_.clear();
  // The bytes held before stand at the start: a hold from there is the same hold going on.
  const std::size_t heldFrom = decode(all, false, keys);
  return pending() && !(wasPending && heldFrom == 0);
}

void KeyDecoder::expire(std::deque<Input>& keys) {
  std::string all = std::move(held_);
  held_.clear();
  decode(all, true, keys);
}

std::size_t KeyDecoder::decode(std::string_view bytes, bool complete, std::deque<Input>& keys) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b != kEscByte) {
      std::optional<Key> k = keyForByte(b);
      for (const KeySequence& s : known_)
        if (s.bytes.size() == 1 && static_cast<unsigned char>(s.bytes[0]) == b) k = s.key;
      if (k) keys.push_back(*k);
      ++i;
      continue;
    }
    Match m = matchEscape(bytes.substr(i), complete);
    if (m.length == 0) {
      held_ = std::string(bytes.substr(i));
      return i;
    }
    if (m.key) keys.push_back(*m.key);
    i += m.length;
  }
  return bytes.size();
}

KeyDecoder::Match KeyDecoder::matchKnown(std::string_view s, bool complete, bool& couldGrow) const {
  Match best;
  couldGrow = false;
  for (const KeySequence& k : known_) {
    if (k.bytes.size() < 2 || static_cast<unsigned char>(k.bytes[0]) != kEscByte) continue;
    if (s.substr(0, k.bytes.size()) == k.bytes) {
      if (k.bytes.size() > best.length) {
        best.length = k.bytes.size();
        best.key = k.key ? std::optional<Input>(*k.key) : std::nullopt;
      }
    } else if (!complete && k.bytes.size() > s.size() && k.bytes.compare(0, s.size(), s) == 0) {
      couldGrow = true;
    }
  }
  return best;
}

// `s` starts with Esc.
KeyDecoder::Match KeyDecoder::matchEscape(std::string_view s, bool complete) const {
  const Key unknown = key::extended(kScanUnknown);
  const Match wait{};
  bool couldGrow = false;
  if (Match known = matchKnown(s, complete, couldGrow); known.length != 0) return known;
  if (couldGrow) return wait;
  const std::size_t n = s.size();
  if (n == 1) return complete ? Match{1, Key(static_cast<char>(kEscByte))} : wait;
  const auto c = static_cast<unsigned char>(s[1]);

  if (c == '[' && n >= 3 && (s[2] == '<' || s[2] == 'M')) {
    if (std::optional<Match> mouse = matchMouse(s, complete)) return *mouse;
  }
  if (c == '[' || c == 'O') {
    // CSI: parameters, intermediates, a final byte; SS3: the same with a letter at the end. The
    // Linux console's function keys are CSI [ and a letter.
    std::size_t i = 2;
    while (i < n && isParameter(static_cast<unsigned char>(s[i]))) ++i;
    while (c == '[' && i < n && isIntermediate(static_cast<unsigned char>(s[i]))) ++i;
    if (i == n) {
      if (!complete) return wait;
      return n == 2 ? Match{2, altKey(c)} : Match{n, unknown};
    }
    const auto last = static_cast<unsigned char>(s[i]);
    if (!isFinal(last)) return i == 2 ? Match{2, altKey(c)} : Match{i, unknown};
    if (c == '[' && last == '[' && i == 2) {
      if (n == 3) return complete ? Match{3, unknown} : wait;
      return Match{isFinal(static_cast<unsigned char>(s[3])) ? 4u : 3u, unknown};
    }
    return Match{i + 1, unknown};
  }
  if (c == kEscByte) return matchEscapeRun(s, complete);
  if (inRange(c, 0x20, 0x7e)) return Match{2, altKey(c)};
  if (c == '\r' || c == '\n') return Match{2, key::extended(kScanAltEnter)};
  if (c == 8 || c == 127) return Match{2, key::extended(kScanAltBackspace)};
  if (c == '\t') return Match{2, key::extended(kScanAltTab)};
  if (c >= 0x80) {
    const std::size_t length = 1 + utf8Length(c);
    if (n < length) return complete ? Match{n, unknown} : wait;
    return Match{length, unknown};
  }
  return Match{2, unknown};
}

// `s` starts with two Esc bytes: Alt and a key that itself starts with Esc, nested as often as
// Esc repeats. Worked from the innermost Esc outwards, so a long run (a paste of Esc bytes) costs
// no stack.
KeyDecoder::Match KeyDecoder::matchEscapeRun(std::string_view s, bool complete) const {
  std::size_t run = 2;
  while (run < s.size() && static_cast<unsigned char>(s[run]) == kEscByte) ++run;
  Match m = matchEscape(s.substr(run - 1), complete);  // one Esc and no other: no deeper
  // Only a known key that itself starts with two Esc bytes can match inside the run.
  const bool knownInRun = std::any_of(known_.begin(), known_.end(), [](const KeySequence& k) {
    return k.bytes.size() >= 2 && static_cast<unsigned char>(k.bytes[1]) == kEscByte;
  });
  for (std::size_t i = run - 1; i-- > 0;) {
    if (i > 0 && knownInRun) {  // the caller has already looked for a known key at s itself
      bool couldGrow = false;
      if (Match known = matchKnown(s.substr(i), complete, couldGrow); known.length != 0) {
        m = known;
        continue;
      }
      if (couldGrow) {
        m = Match{};
        continue;
      }
    }
    if (m.length == 1) {
      m = Match{2, key::extended(kScanAltEsc)};
    } else if (m.length > 1) {
      m = Match{1 + m.length, key::extended(kScanUnknown)};
    }
  }
  return m;
}

}  // namespace telva::term
