#include "terminal/term_number_pattern.hpp"

#include <charconv>
#include <cstddef>
#include <utility>

namespace telva::term {

std::optional<NumberPattern> NumberPattern::learn(const Format& format) {
  // Numbers no literal digits of a control string look like, and then checks where the count of
  // digits changes, at the ends of the screen and in between.
  constexpr int kFirst = 413, kSecond = 727;
  constexpr std::pair<int, int> kChecks[] = {{0, 0}, {8, 9}, {9, 8}, {24, 79}, {99, 98}};
  const std::string sample = format(kFirst, kSecond);
  NumberPattern pattern;
  for (std::size_t i = 0; i < sample.size();) {
    std::size_t end = i;
    while (end < sample.size() && sample[end] >= '0' && sample[end] <= '9') ++end;
    if (end == i) {
      if (pattern.pieces_.empty() || pattern.pieces_.back().number >= 0)
        pattern.pieces_.emplace_back();
      pattern.pieces_.back().text += sample[i++];
      continue;
    }
    const std::string digits = sample.substr(i, end - i);
    const long value = digits.size() <= 6 ? std::stol(digits) : -1;
    Piece piece;
    if (value - kFirst >= 0 && value - kFirst <= 2)
      piece = Piece{"", 0, static_cast<int>(value - kFirst)};
    if (value - kSecond >= 0 && value - kSecond <= 2)
      piece = Piece{"", 1, static_cast<int>(value - kSecond)};
    if (piece.number < 0) piece.text = digits;
    pattern.pieces_.push_back(piece);
    i = end;
  }
  for (const auto& [a, b] : kChecks)
    if (pattern(a, b) != format(a, b)) return std::nullopt;
  return pattern;
}

std::optional<NumberPattern> NumberPattern::parse(std::string_view terminfo) {
  NumberPattern pattern;
  int add = 0;
  bool numbered = false;
  auto text = [&pattern](char c) {
    if (pattern.pieces_.empty() || pattern.pieces_.back().number >= 0)
      pattern.pieces_.emplace_back();
    pattern.pieces_.back().text += c;
  };
  for (std::size_t i = 0; i < terminfo.size(); ++i) {
    const char c = terminfo[i];
    if (c == '$' && i + 1 < terminfo.size() && terminfo[i + 1] == '<') return std::nullopt;
    if (c != '%') {
      text(c);
      continue;
    }
    const std::string_view rest = terminfo.substr(i + 1);
    if (rest.substr(0, 1) == "%") {
      text('%');
      i += 1;
    } else if (rest.substr(0, 1) == "i" && !numbered && add == 0) {
      add = 1;
      i += 1;
    } else if (rest.substr(0, 4) == "p1%d" || rest.substr(0, 4) == "p2%d") {
      pattern.pieces_.push_back(Piece{"", rest[1] - '1', add});
      numbered = true;
      i += 4;
    } else {
      return std::nullopt;
    }
  }
  return pattern;
}

std::string NumberPattern::operator()(int a, int b) const {
  // Put together in a buffer and copied out once: the encoder asks for hundreds of these as it
  // weighs a repaint's moves, and appending piece by piece took most of their cost.
  char buffer[64];
  char* at = buffer;
  for (const Piece& piece : pieces_) {
    // A number takes 11 bytes at the most.
    if (buffer + sizeof buffer - at < static_cast<std::ptrdiff_t>(piece.text.size()) + 11)
      return longer(a, b);
    if (piece.number < 0) {
      at += piece.text.copy(at, piece.text.size());
      continue;
    }
    at = std::to_chars(at, buffer + sizeof buffer, (piece.number == 0 ? a : b) + piece.add).ptr;
  }
  return std::string(buffer, at);
}

std::string NumberPattern::longer(int a, int b) const {
  std::string out;
  for (const Piece& piece : pieces_) {
    if (piece.number < 0) {
      out += piece.text;
      continue;
    }
    char digits[12];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, (piece.number == 0 ? a : b) + piece.add);
    out.append(digits, end);
  }
  return out;
}

}  // namespace telva::term
