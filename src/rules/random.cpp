#include "rules/random.hpp"

#include <algorithm>
#include <sstream>

namespace telva {

std::string UnitRandom::state() const {
  if (stateText_.empty()) {
    std::ostringstream out;
    out << engine_;
    stateText_ = out.str();
  }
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
  constexpr std::size_t kWords = std::mt19937_64::state_size;
  if (words != kWords && words != kWords + 1) return false;
  if (words == kWords && last != "0") allZero = false;
  // Never the state of a seeded generator: all its words zero, it gives nothing but zeros.
  if (allZero) return false;
  std::istringstream in{std::string(text)};
  std::mt19937_64 read;
  in >> read;
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
  // Exactly as the library writes it: numbers in range, no leading zeros, a place it can be at.
  std::ostringstream again;
  again << read;
  if (again.str() != text) return false;
  if (words == kWords + 1) {
    const unsigned long long place = std::stoull(std::string(last));
    if (place < 1 || place > kWords) return false;
  }
  engine_ = read;
  stateText_ = again.str();
  return true;
}

}  // namespace telva
