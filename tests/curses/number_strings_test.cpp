// The control strings with numbers read straight from the terminal's description, against what
// ncurses' own formatter makes of them: alike for every number a screen needs, for every string
// capability of every description this machine has that is read so.
#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <cstdio>
#include <optional>
#include <string>

#include "descriptions_here.hpp"
#include "terminal/term_number_pattern.hpp"

namespace telva::term {
namespace {

TEST(NumberStrings, AreTiparmsOwnOnEveryDescriptionHere) {
  int read = 0;
  for (const std::string& name : testing::descriptionsHere()) {
    int status = 0;
    if (setupterm(name.c_str(), -1, &status) != OK) continue;
    for (int i = 0; strnames[i] != nullptr; ++i) {
      const char* cap = tigetstr(strnames[i]);
      if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) continue;
      const std::optional<NumberPattern> pattern = NumberPattern::parse(cap);
      if (!pattern) continue;
      ++read;
      for (int a : {0, 1, 8, 9, 23, 24, 79, 80, 99, 100})
        for (int b : {0, 9, 10, 79})
          ASSERT_EQ((*pattern)(a, b), std::string(tiparm(cap, a, b)))
              << name << " " << strnames[i] << " " << a << " " << b;
    }
    del_curterm(cur_term);
  }
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace telva::term
