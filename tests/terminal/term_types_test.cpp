// Terminal types the machine does not describe: which description stands in, and what the
// player is told.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// When both are described xterm-256color wins over xterm. The name has to begin with xterm:
// my-xterm gets the empty answer although xterm-256color is there. No name generator is given, so
// instances are numbered and xterm-kitty can appear twice.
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

// A plain TEST can share the name StandIn with the class above, because the parameterized suite is
// registered as Types/StandIn.
TEST(StandIn, TheNoteSaysWhatWasUsedAndWhatToInstall) {
  // The second name has 44 characters against 11, so the line breaks fall elsewhere and the layout
  // is checked twice.
  for (const std::string name : {"xterm-kitty", "xterm-a-name-longer-than-most-terminals-give"}) {
    const std::string note = standInNote(name, "xterm-256color");
    EXPECT_EQ(note.rfind("telva: the terminal type \"" + name + "\"", 0), 0u) << note;
    // Lines that fit the window the game needed, the later ones under the first's text.
    std::istringstream lines(note);
    std::string line;
    std::string joined;
    for (int n = 0; std::getline(lines, line); ++n) {
      EXPECT_LE(line.size(), 79u) << line;
      if (n > 0) {
        // Seven spaces are the width of "telva: "; the next check makes the indent exactly that
        // and no deeper.
        EXPECT_EQ(line.rfind("       ", 0), 0u) << line;
        EXPECT_NE(line[7], ' ') << line;
        // One space takes the indent's place, standing for the space where the line was broken, so
        // the joined lines must equal the unbroken sentence.
        line.replace(0, 7, " ");
      }
      joined += line;
    }
    EXPECT_EQ(joined, "telva: the terminal type \"" + name +
                          "\" (TERM) has no description on this machine, so the game played as "
                          "\"xterm-256color\"; to use its own, install its terminfo entry (on "
                          "Debian and Ubuntu: the package ncurses-term)");
  }
}

TEST(UnknownTypes, NameTheTypeAndSuggestOneThatWorks) {
  EXPECT_EQ(unknownTerminalText("nonsense"),
            "the terminal type \"nonsense\" (TERM) is unknown or cannot run a full-screen "
            "program; try TERM=xterm-256color, or telva --text to play in plain lines");
  EXPECT_EQ(cannotMoveCursorText("dumb"),
            "the terminal type \"dumb\" (TERM) cannot place the cursor; try TERM=xterm-256color, "
            "or telva --text to play in plain lines");
}

// After a run, one cause that fails both the record and the saved run is one line; notes of
// other causes, or of one side alone, stay as they were, in order.
struct NotesCase {
  // Ends the test's name through the lambda below, so it must be unique and made of characters
  // GoogleTest allows in names.
  const char* name;
  std::vector<std::string> notes;
  std::vector<std::string> said;
};

class JoinedNotes : public ::testing::TestWithParam<NotesCase> {};

TEST_P(JoinedNotes, OneCauseOneLine) {
  EXPECT_EQ(joinedNotes(GetParam().notes), GetParam().said);
}

const std::string kNoFolder = "telva: could not make the folder /x/telva: Not a directory";

// A joined line stands where the first of its pair stood: BothOfOneCause turns three notes into
// two, with disk full still last. Its wording names the record before the run, even when the run's
// note came first.
INSTANTIATE_TEST_SUITE_P(
    AfterARun, JoinedNotes,
    ::testing::Values(
        NotesCase{"BothOfOneCause",
                  {kNoFolder + ", so the record is not kept", "telva: disk full",
                   kNoFolder + ", so the run is not saved"},
                  {kNoFolder + ", so neither the record nor the run is kept", "telva: disk full"}},
        NotesCase{
            "TheRunsNoteFirst",
            {kNoFolder + ", so the run is not saved", kNoFolder + ", so the record is not kept"},
            {kNoFolder + ", so neither the record nor the run is kept"}},
        NotesCase{"DifferentCauses",
                  {kNoFolder + ", so the record is not kept",
                   "telva: could not lock the saved run in /x: busy, so the run is not saved"},
                  {kNoFolder + ", so the record is not kept",
                   "telva: could not lock the saved run in /x: busy, so the run is not saved"}},
        NotesCase{"OneSideAlone",
                  {kNoFolder + ", so the run is not saved"},
                  {kNoFolder + ", so the run is not saved"}},
        NotesCase{"NoHome",
                  {"telva: neither XDG_STATE_HOME nor HOME is set, so the record is not kept",
                   "telva: neither XDG_STATE_HOME nor HOME is set, so the run is not saved"},
                  {"telva: neither XDG_STATE_HOME nor HOME is set, so neither the record nor "
                   "the run is kept"}},
        NotesCase{"NothingToSay", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace telva::term
