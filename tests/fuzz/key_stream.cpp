/*
 * Decodes bytes into keys and clicks, and encodes them back. KeyStream::next reads a leading byte,
 * after an optional delay, and its value decides how many more bytes belong to the key; pos_ moves
 * forward only, so repeated calls walk the data once. encodeKeys writes forms that next reads, and
 * both rely on the same prefixes and on the order of kGameKeys, so reordering that table changes
 * what saved inputs mean.
 */
#include "fuzz/key_stream.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "console/console.hpp"

namespace telva::fuzz {

namespace {

constexpr std::uint8_t kExtendedPrefix = 0x00;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kGameKeysFirst = 0x80;
constexpr std::uint8_t kGameKeysLast = 0xBF;
constexpr std::uint8_t kClickPrefix = 0xFD;
constexpr int kClickRows = 26;     // the screen's rows and one below
constexpr int kClickColumns = 81;  // the screen's columns and one to the right
constexpr std::uint8_t kDelayPrefix = 0xFE;
constexpr std::uint8_t kLiteralPrefix = 0xFF;
constexpr std::size_t kLongestSequence = 6;
constexpr double kDelayUnit = 1.0 / 32;

Key ch(char c) {
  return Key(c);
}

// Weighted towards the keys that move play on: a random stream should reach hands' ends.
const std::array<Key, 64> kGameKeys = [] {
  std::array<Key, 64> t;
  std::size_t i = 0;
  auto add = [&](const Key& k, int times) {
    // at() throws if the weights add up to more than 64; the check at the end catches a table that
    // is too short.
    for (int n = 0; n < times; ++n) t.at(i++) = k;
  };
  add(key::kRight, 10);
  add(key::kEnterKey, 10);
  add(key::kEnd, 8);
  add(key::kLeft, 4);
  add(key::kUp, 4);
  add(key::kDown, 4);
  add('y', 4);
  add('Y', 1);
  add('b', 2);
  add('g', 2);
  add('r', 2);
  add('B', 1);
  add('G', 1);
  add('R', 1);
  for (const Key k : {ch('s'), ch('S'), ch('c'), ch('C'), ch('?'), ch('/'), ch(' '),
                      key::extended(key::kScanHome), key::extended(key::kScanDelete), ch('\n')})
    add(k, 1);
  if (i != t.size()) throw std::logic_error("the game key table is not full");
  return t;
}();

bool isFinalByte(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

// The key a terminal gives for an escape sequence it cannot decode.
constexpr Key kUndecoded = key::extended(0);

}  // namespace

std::optional<std::uint8_t> KeyStream::byte() {
  if (pos_ >= size_) return std::nullopt;
  return data_[pos_++];
}

std::optional<std::uint8_t> KeyStream::peek() const {
  if (pos_ >= size_) return std::nullopt;
  return data_[pos_];
}

std::optional<StreamKey> KeyStream::next() {
  StreamKey out;
  auto b = byte();
  if (!b) return std::nullopt;
  if (*b == kDelayPrefix) {
    auto d = byte();
    if (!d) return std::nullopt;
    // A delay byte of 16 is half a second, and 255 is just under eight seconds.
    out.delay = *d * kDelayUnit;
    // The delay prefix counts once: a second 0xFE here falls through to the last branch and is a
    // key itself.
    b = byte();
    if (!b) return std::nullopt;
  }
  if (*b == kExtendedPrefix) {
    auto scan = byte();
    out.key = scan ? key::extended(*scan) : ch('\0');
  } else if (*b == kEscape) {
    out.key = ch(static_cast<char>(kEscape));
    auto introducer = peek();
    if (introducer && (*introducer == '[' || *introducer == 'O')) {
      // '[' (0x5B) and 'O' (0x4F) both lie in the final-byte range, so the introducer is consumed
      // before the loop looks for a final byte.
      byte();
      // Esc and the introducer are the first two, so at most four more bytes are read. Esc [ A
      // stops after one, at the A.
      for (std::size_t length = 2; length < kLongestSequence; ++length) {
        auto c = byte();
        if (!c || isFinalByte(*c)) break;
      }
      out.key = kUndecoded;
    }
  } else if (*b >= kGameKeysFirst && *b <= kGameKeysLast) {
    out.key = kGameKeys[*b - kGameKeysFirst];
  } else if (*b == kLiteralPrefix) {
    auto c = byte();
    if (!c) return std::nullopt;
    out.key = ch(static_cast<char>(*c));
  } else if (*b == kClickPrefix) {
    auto r = byte();
    auto c = byte();
    if (!r || !c) return std::nullopt;
    // A row byte of 30 gives 1 + 30 % 26 = 5.
    out.key = Click{1 + *r % kClickRows, 1 + *c % kClickColumns};
  } else {
    out.key = ch(static_cast<char>(*b));
  }
  return out;
}

std::vector<std::uint8_t> encodeKeys(const std::vector<StreamKey>& keys) {
  std::vector<std::uint8_t> out;
  for (const StreamKey& k : keys) {
    if (k.delay) {
      out.push_back(kDelayPrefix);
      // Rounded to the nearest step and held to one byte: 0.5 seconds gives 16, and 10 seconds
      // gives 255.
      out.push_back(
          static_cast<std::uint8_t>(std::clamp(std::lround(*k.delay / kDelayUnit), 0L, 255L)));
    }
    if (const std::optional<Click> click = clickOf(k.key)) {
      if (click->row < 1 || click->row > kClickRows || click->column < 1 ||
          click->column > kClickColumns)
        throw std::invalid_argument("no byte form for a click so far off the screen");
      out.push_back(kClickPrefix);
      // Within the range tested above, these are at most 25 and 80, so the modulo in next() leaves
      // them unchanged.
      out.push_back(static_cast<std::uint8_t>(click->row - 1));
      out.push_back(static_cast<std::uint8_t>(click->column - 1));
      continue;
    }
    const Key key = std::get<Key>(k.key);
    // A repeated key gets its first place in the table: Right fills ten places and is written as
    // 0x80.
    const auto table = std::find(kGameKeys.begin(), kGameKeys.end(), key);
    if (table != kGameKeys.end()) {
      out.push_back(static_cast<std::uint8_t>(kGameKeysFirst + (table - kGameKeys.begin())));
    } else if (key.extended) {
      out.push_back(kExtendedPrefix);
      out.push_back(key.scan);
    } else {
      const auto c = static_cast<std::uint8_t>(key.ch);
      // Bytes that next() would read as something else need the literal prefix. Esc goes out as FF
      // 1B, since a bare 1B before a '[' would be taken for a sequence.
      const bool plain = c != kExtendedPrefix && c != kEscape && c != kDelayPrefix &&
                         c != kLiteralPrefix && c != kClickPrefix &&
                         (c < kGameKeysFirst || c > kGameKeysLast);
      if (!plain) out.push_back(kLiteralPrefix);
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace telva::fuzz
