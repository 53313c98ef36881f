#pragma once
// The bytes a terminal sends turned into the keys and clicks the game reads: a character, or an
// extended key by its PC scan code.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/input.hpp"

namespace telva::term {

// The key for a byte typed at the terminal. Carriage return and line feed are both Enter (13).
Key keyForByte(unsigned char byte);

// The key for a decoded terminal key, by the name curses gives it ("KEY_UP", "KEY_F(1)"); none
// for keys the PC keyboard has no code for.
std::optional<Key> keyForCursesName(std::string_view name);

// The scan code of a key the PC keyboard has no code for (an Alt key of no PC key, a sequence
// nobody described): it reaches the game as an extended key that nothing binds.
inline constexpr unsigned char kScanUnknown = 0;

// Alt and a character as the PC reports it: the extended key of the scan code of the key the
// character is on (Alt+C is 46), or the unknown key for a character the PC keyboard does not have.
Key altKey(unsigned char ch);

// The escape delay in milliseconds from the ESCDELAY variable (null when unset): a whole number,
// else `fallback`.
int escapeDelayFrom(const char* text, int fallback);

// A sequence a terminal sends for one key, and the key: none for a key the PC keyboard has no
// code for, which comes to nothing.
struct KeySequence {
  std::string bytes;
  std::optional<Key> key;
};

// Turns the bytes typed at a terminal into keys. A sequence that starts with Esc is one key: a
// known sequence gives its key, Esc and a character that character's Alt key, and any other
// sequence (a CSI up to its final byte, an SS3 with its letter) the unknown key; none of it ever
// comes out as separate keys. Esc itself is a key only when nothing follows it within the escape
// delay, which the caller measures: it calls expire() once the delay has passed.
//
// Mouse reports, in the SGR form (Esc [ < button ; column ; row M or m) and in the older X10 one
// (Esc [ M and three bytes), are decoded too, so their bytes never come out as keys. With clicks
// on, a press of the left button is a click at the report's window cell, for the
// caller to place on the screen; every other report (another button, the wheel, motion, and any
// report with clicks off) is the unknown key, and a release is nothing, being the end of a click
// already counted.
class KeyDecoder {
 public:
  explicit KeyDecoder(std::vector<KeySequence> known = {});

  void reportClicks(bool on) { clicks_ = on; }

  // Decodes bytes as they arrived; the keys they complete go to `keys`. Bytes that may be the
  // start of a longer sequence are held. True when a new hold began (the escape delay counts
  // from then).
  bool feed(std::string_view bytes, std::deque<Input>& keys);
  // Held bytes wait for the rest of their sequence.
  bool pending() const { return !held_.empty(); }
  // The escape delay has passed: the held bytes are decoded as they stand.
  void expire(std::deque<Input>& keys);

 private:
  struct Match {
    std::size_t length = 0;    // 0: the bytes so far may still become a longer sequence
    std::optional<Input> key;  // none: the bytes come to nothing
  };
  // Where the held bytes begin in `bytes` (its size when none are held).
  std::size_t decode(std::string_view bytes, bool complete, std::deque<Input>& keys);
  Match matchEscape(std::string_view s, bool complete) const;
  Match matchEscapeRun(std::string_view s, bool complete) const;
  Match matchKnown(std::string_view s, bool complete, bool& couldGrow) const;
  // `s` starts with Esc [ <, or Esc [ M: a mouse report, or none when the bytes are not one.
  std::optional<Match> matchMouse(std::string_view s, bool complete) const;
  std::optional<Input> mouseKey(int button, int column, int row, bool press) const;

  std::vector<KeySequence> known_;
  std::string held_;
  bool clicks_ = false;
};

}  // namespace telva::term
