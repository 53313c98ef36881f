#pragma once
// Turns fuzzer bytes into the keys a player could type, and the clicks, and back. Every byte value
// can reach the game as a key of its own, so the stream also covers junk, Ctrl keys, lone NULs and
// escape fragments; a quarter of the byte values stand for the keys that move play on (arrows,
// Enter, End, the answers), so random input gets past the first prompt and into whole hands.
//
//   0x00 S        extended key NUL + S (any scan code); a NUL at the end is a lone NUL
//   0x1B '[' ...  an escape sequence a terminal failed to decode, up to the final byte
//                 (0x40..0x7E) or six bytes, 0x1B 'O' X likewise: the unknown extended key (scan
//                 code 0), which the terminal gives for it
//   0x1B          otherwise Esc
//   0x01..0x7F    that byte (Ctrl keys, printable characters, DEL)
//   0x80..0xBF    one of 64 game keys (see kGameKeys)
//   0xC0..0xFC    that byte
//   0xFD R C      a click on row 1 + R % 26, column 1 + C % 81 (a cell just off the screen
//                 included)
//   0xFE D K...   key K typed D / 32 seconds of game time after the previous one was taken, so
//                 it arrives during a pause, a wait or the computer's move
//   0xFF B        byte B itself as a key (any value, NUL and Esc included)

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/input.hpp"

namespace telva::fuzz {

struct StreamKey {
  Input key;
  std::optional<double> delay;  // typed this long after the previous key, not when asked for
};

class KeyStream {
 public:
  KeyStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // The next key, or nothing once the bytes are used up.
  std::optional<StreamKey> next();
  std::size_t used() const { return pos_; }

 private:
  std::optional<std::uint8_t> byte();
  std::optional<std::uint8_t> peek() const;

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The bytes that KeyStream reads back as exactly these keys (for seed inputs).
std::vector<std::uint8_t> encodeKeys(const std::vector<StreamKey>& keys);

}  // namespace telva::fuzz
