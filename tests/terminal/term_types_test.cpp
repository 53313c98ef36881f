// Terminal types the machine does not describe: which description stands in, and what the
// player is told.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "terminal/term_messages.hpp"

namespace telva::term {
namespace {

struct StandInCase {
  const char* name;
  std::set<std::string> described;
  const char* standIn;
};

class StandIn : public ::testing::TestWithParam<StandInCase> {};

TEST_P(StandIn, IsAnXtermDescriptionForAnXtermName) {
  const StandInCase& c = GetParam();
  EXPECT_EQ(
      standInTerminal(c.name, [&c](const std::string& n) { return c.described.count(n) > 0; }),
      c.standIn)
      << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Types, StandIn,
    ::testing::Values(StandInCase{"xterm-kitty", {"xterm-256color", "xterm"}, "xterm-256color"},
                      StandInCase{"xterm-ghostty", {"xterm"}, "xterm"},
                      StandInCase{"xterm-16color", {"xterm-256color"}, "xterm-256color"},
                      StandInCase{"xterm", {"xterm-256color"}, "xterm-256color"},
                      StandInCase{"xterm-kitty", {}, ""},
                      StandInCase{"nonsense", {"xterm-256color", "xterm"}, ""},
                      StandInCase{"rxvt-unicode", {"xterm-256color"}, ""},
                      StandInCase{"my-xterm", {"xterm-256color"}, ""}));

TEST(StandIn, TheNoteSaysWhatWasUsedAndWhatToInstall) {
  const std::string note = standInNote("xterm-kitty", "xterm-256color");
  EXPECT_EQ(note.find('\n'), std::string::npos);
  EXPECT_EQ(note.rfind("telva: ", 0), 0u);
  EXPECT_NE(note.find("\"xterm-kitty\""), std::string::npos);
  EXPECT_NE(note.find("played as \"xterm-256color\""), std::string::npos);
  EXPECT_NE(note.find("install"), std::string::npos);
}

TEST(UnknownTypes, NameTheTypeAndSuggestOneThatWorks) {
  EXPECT_EQ(unknownTerminalText("nonsense"),
            "the terminal type \"nonsense\" (TERM) is unknown or cannot run a full-screen "
            "program; try TERM=xterm-256color");
  EXPECT_EQ(cannotMoveCursorText("dumb"),
            "the terminal type \"dumb\" (TERM) cannot place the cursor; try TERM=xterm-256color");
}

}  // namespace
}  // namespace telva::term
