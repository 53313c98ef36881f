// Control strings with numbers learnt from the terminal's own formatter: only those that are
// their numbers in a fixed text, and then made alike for every number a screen needs.

#include "terminal/term_number_pattern.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.hpp"

namespace telva::term {
namespace {

TEST(NumberPattern, LearnsOnlyControlStringsThatAreTheirNumbersInAFixedText) {
  using Format = NumberPattern::Format;
  auto n = [](int v) { return std::to_string(v); };
  struct Case {
    const char* what;
    Format format;
    bool learnt;
  };
  const std::vector<Case> cases = {
      {"cup, both numbers plus one",
       [&](int r, int c) { return "\033[" + n(r + 1) + ";" + n(c + 1) + "H"; }, true},
      {"the column first", [&](int r, int c) { return "\033[" + n(c + 1) + ";" + n(r + 1) + "f"; },
       true},
      {"one number, with padding after it",
       [&](int a, int) { return "\033[" + n(a) + "C" + std::string(3, '\0'); }, true},
      {"literal digits before the number", [&](int a, int) { return "\033[38;5;" + n(a) + "m"; },
       true},
      {"text that changes with the number (an xterm's colours)",
       [&](int a, int) {
         return "\033[" + (a < 8 ? "3" + n(a) : a < 16 ? "9" + n(a - 8) : "38;5;" + n(a)) + "m";
       },
       false},
      {"a number padded to two digits",
       [&](int a, int) { return "\033[" + std::string(a < 9 ? " " : "") + n(a + 1) + "G"; }, false},
      {"numbers as characters",
       [](int r, int c) { return std::string("\033=") + char(32 + r) + char(32 + c); }, false},
  };
  for (const Case& c : cases) {
    const std::optional<NumberPattern> pattern = NumberPattern::learn(c.format);
    ASSERT_EQ(pattern.has_value(), c.learnt) << c.what;
    if (!pattern) continue;
    for (int a = 0; a < kScreenColumns + 25; ++a)
      for (int b : {0, 1, 9, 10, 24, 79, 80})
        ASSERT_EQ((*pattern)(a, b), c.format(a, b)) << c.what << ", " << a << ", " << b;
  }
}

TEST(NumberPattern, IsReadFromTerminfoStringsOfTextAndDecimalNumbersOnly) {
  auto n = [](int v) { return std::to_string(v); };
  struct Case {
    const char* terminfo;
    NumberPattern::Format expected;  // null: not read
  };
  const std::vector<Case> cases = {
      {"\033[%i%p1%d;%p2%dH", [&](int r, int c) { return "\033[" + n(r + 1) + ";" + n(c + 1) + "H"; }},
      {"\033[%p2%d;%p1%df", [&](int r, int c) { return "\033[" + n(c) + ";" + n(r) + "f"; }},
      {"\033[%p1%dC", [&](int a, int) { return "\033[" + n(a) + "C"; }},
      {"100%%%p1%d", [&](int a, int) { return "100%" + n(a); }},
      {"\033[38;5;%p1%dm", [&](int a, int) { return "\033[38;5;" + n(a) + "m"; }},
      // Longer than the buffer the strings are put together in.
      {"\033]0;a window title of more than sixty-four bytes, numbered %p1%d and %p2%d\007",
       [&](int a, int b) {
         return "\033]0;a window title of more than sixty-four bytes, numbered " + n(a) +
                " and " + n(b) + "\007";
       }},
      {"\033[%p1%dC$<5>", nullptr},                 // padding: tputs' to work out
      {"\033[%p1%d;%i%p2%dH", nullptr},             // %i after a number: only the later one
      {"\033[%i%i%p1%dG", nullptr},                 // twice: two added
      {"%p1%c\033[%p2%{1}%-%db", nullptr},          // a character, arithmetic
      {"\033[%?%p1%{8}%<%t3%p1%d%e9%p1%d%;m", nullptr},  // a condition
      {"\033[%p1%02dG", nullptr},                   // padded to two digits
      {"\033[%p3%dG", nullptr},                     // a third number
  };
  for (const Case& c : cases) {
    const std::optional<NumberPattern> pattern = NumberPattern::parse(c.terminfo);
    ASSERT_EQ(pattern.has_value(), c.expected != nullptr) << c.terminfo;
    if (!pattern) continue;
    for (int a : {0, 1, 8, 9, 10, 24, 79, 99, 100})
      for (int b : {0, 1, 9, 10, 24, 79, 80})
        ASSERT_EQ((*pattern)(a, b), c.expected(a, b)) << c.terminfo << ", " << a << ", " << b;
  }
}

}  // namespace
}  // namespace telva::term
