#include "rules/random.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <type_traits>

#if !defined(__GLIBCXX__)
#include <sstream>
#endif

namespace telva {

namespace {

constexpr std::size_t kWords = std::mt19937_64::state_size;

#if defined(__GLIBCXX__)
// libstdc++ keeps the generator as its words and then its place in them, and writes exactly that,
// in decimal, a space between: read and written here without its streams, whose locales would
// otherwise come into the program with their set-up at every start.
struct EngineWords {
  std::uint64_t words[kWords];
  std::size_t place;
};
static_assert(std::is_trivially_copyable_v<std::mt19937_64> &&
              sizeof(std::mt19937_64) == sizeof(EngineWords));

std::string engineText(const std::mt19937_64& engine) {
  EngineWords e;
  std::memcpy(&e, &engine, sizeof e);
  std::string text;
  text.reserve(kWords * 21 + 4);
  char digits[24];
  for (std::uint64_t word : e.words) {
    text.append(digits, std::to_chars(digits, digits + sizeof digits, word).ptr);
    text += ' ';
  }
  text.append(digits, std::to_chars(digits, digits + sizeof digits, e.place).ptr);
  return text;
}

// The words and the place, each a number as the library writes one (no leading zeros, in range);
// false otherwise.
bool readEngine(std::string_view text, std::mt19937_64& engine) {
  EngineWords e{};
  std::size_t at = 0;
  for (std::size_t i = 0; i <= kWords; ++i) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    if (word.empty() || (word.size() > 1 && word[0] == '0')) return false;
    std::uint64_t value = 0;
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || stop != word.data() + word.size()) return false;
    if (i < kWords) e.words[i] = value;
    else e.place = static_cast<std::size_t>(value);
    if ((i < kWords) != (end < text.size())) return false;
    at = end + 1;
  }
  std::memcpy(static_cast<void*>(&engine), &e, sizeof e);
  return true;
}
#else
std::string engineText(const std::mt19937_64& engine) {
  std::ostringstream out;
  out << engine;
  return out.str();
}

bool readEngine(std::string_view text, std::mt19937_64& engine) {
  std::istringstream in{std::string(text)};
  std::mt19937_64 read;
  in >> read;
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
  // Exactly as the library writes it: numbers in range, no leading zeros.
  if (engineText(read) != text) return false;
  engine = read;
  return true;
}
#endif

}  // namespace

std::string UnitRandom::state() const {
  if (stateText_.empty()) stateText_ = engineText(engine_);
  return stateText_;
}

bool UnitRandom::setState(std::string_view text) {
  // The library writes the generator's words, and with some libraries the place in them after.
  std::size_t words = 0;
  bool allZero = true;
  std::string_view last;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    if (!last.empty() && last != "0") allZero = false;
    last = word;
    ++words;
    at = end + 1;
  }
  if (words != kWords && words != kWords + 1) return false;
  if (words == kWords && last != "0") allZero = false;
  // Never the state of a seeded generator: all its words zero, it gives nothing but zeros.
  if (allZero) return false;
  std::mt19937_64 read;
  if (!readEngine(text, read)) return false;
  if (words == kWords + 1) {
    const unsigned long long place = std::stoull(std::string(last));
    if (place < 1 || place > kWords) return false;
  }
  engine_ = read;
  stateText_ = std::string(text);
  return true;
}

}  // namespace telva
