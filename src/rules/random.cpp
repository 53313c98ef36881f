/*
 * Fills, renews and serialises the 312-word state behind the game's random numbers. Seeding marks
 * the words as used up, so the first number drawn twists them all. Loading parses into a separate
 * generator, which replaces the live one only once the whole text has passed.
 */
#include "rules/random.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace telva {

void Twister64::seed(std::uint64_t value) {
  words[0] = value;
  // Adding i keeps a zero seed from leaving all words zero: word 1 is then 1.
  for (std::size_t i = 1; i < kWords; ++i)
    words[i] = 6364136223846793005ULL * (words[i - 1] ^ (words[i - 1] >> 62)) + i;
  place = kWords;
}

void Twister64::twist() {
  constexpr std::size_t kMiddle = 156;
  constexpr std::uint64_t kUpper = ~0ULL << 31, kLower = ~kUpper;
  // The words are renewed in place and in order: from i = 156 the middle index wraps round to
  // words already renewed.
  for (std::size_t i = 0; i < kWords; ++i) {
    const std::uint64_t y = (words[i] & kUpper) | (words[(i + 1) % kWords] & kLower);
    words[i] = words[(i + kMiddle) % kWords] ^ (y >> 1) ^ ((y & 1) ? 0xB5026F5AA96619E9ULL : 0);
  }
  place = 0;
}

namespace {

// A number in decimal exactly as written: digits only, no leading zero, in range.
std::optional<std::uint64_t> exactNumber(std::string_view word) {
  // A lone "0" passes but "07" does not, so each number has one spelling.
  if (word.empty() || (word.size() > 1 && word[0] == '0')) return std::nullopt;
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return n;
}

void appendNumber(std::string& out, std::uint64_t n) {
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

}  // namespace

std::string UnitRandom::state() const {
  if (stateText_.empty()) {
    for (const std::uint64_t w : engine_.words) {
      appendNumber(stateText_, w);
      stateText_ += ' ';
    }
    appendNumber(stateText_, engine_.place);
  }
  return stateText_;
}

bool UnitRandom::setState(std::string_view text) {
  Twister64 read;
  std::size_t words = 0;
  bool allZero = true;
  // The bound lets an empty text or a trailing space yield an empty word, which is refused.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::optional<std::uint64_t> n = exactNumber(text.substr(at, end - at));
    if (!n || words > Twister64::kWords) return false;
    if (words < Twister64::kWords) {
      read.words[words] = *n;
      allZero = allZero && *n == 0;
    } else {
      // Zero is refused because a twist is followed at once by taking a word, so the place never
      // rests there.
      if (*n < 1 || *n > Twister64::kWords) return false;
      read.place = static_cast<std::size_t>(*n);
    }
    ++words;
    at = end + 1;
  }
  // Never the state of a seeded generator: all its words zero, it gives nothing but zeros.
  if (words < Twister64::kWords || allZero) return false;
  engine_ = read;
  stateText_.clear();
  return true;
}

}  // namespace telva
