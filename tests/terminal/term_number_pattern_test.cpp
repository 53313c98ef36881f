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

}  // namespace
}  // namespace telva::term
