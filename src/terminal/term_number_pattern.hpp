#pragma once
// Control strings with numbers made without the terminal's own formatter, once learnt from it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telva::term {

// A control string for one or two numbers that is the same text around the numbers written in
// decimal, each plus a small constant (as "\e[%i%p1%d;%p2%dH" is): learnt from a few strings the
// terminal's own formatter makes, and then made without it. Null where the strings are not of
// that shape (a number as a character, padded, or text that changes with the number).
class NumberPattern {
 public:
  using Format = std::function<std::string(int, int)>;
  static std::optional<NumberPattern> learn(const Format& format);
  // Read straight from a terminfo string (as "\e[%i%p1%d;%p2%dH" is) where it is only text, the
  // numbers in decimal (%p1%d, %p2%d), %i before them and %%: no formatter asked at all. Null for
  // anything else, padding included.
  static std::optional<NumberPattern> parse(std::string_view terminfo);
  std::string operator()(int a, int b = 0) const;

 private:
  struct Piece {
    std::string text;  // written as it is, when `number` is -1
    int number = -1;   // 0 or 1: the first or second number
    int add = 0;
  };
  // The same, for one too long for operator()'s buffer.
  std::string longer(int a, int b) const;
  std::vector<Piece> pieces_;
};

}  // namespace telva::term
