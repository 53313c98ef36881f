// The keys read from the terminal's description, against ncurses' own table of keys built from
// it: the same sequences with the same keys, on every description this machine has and on made-up
// ones whose answer only ncurses' table gives.
#include <curses.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "descriptions_here.hpp"
#include "terminal/ncurses_frames.hpp"

// ncurses keeps the first of its screens' set-up for good (new_prescr), which the leak checker of
// the sanitizer builds would report.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:new_prescr\n";
}

namespace telva {
namespace {

namespace fs = std::filesystem;

struct Compared {
  bool opened = false;
  bool plain = false;  // read from the description
  bool same = false;   // as ncurses binds them
};

bool sameKeys(const std::vector<term::KeySequence>& a, const std::vector<term::KeySequence>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].bytes != b[i].bytes || a[i].key != b[i].key) return false;
  return true;
}

Compared compareKeys(const std::string& name) {
  Compared c;
  FILE* out = std::fopen("/dev/null", "w");
  FILE* in = std::fopen("/dev/null", "r");
  SCREEN* screen = newterm(name.c_str(), out, in);
  if (screen != nullptr) {
    c.opened = true;
    const std::optional<std::vector<term::KeySequence>> described = describedKeySequences();
    keypad(stdscr, TRUE);
    const std::vector<term::KeySequence> bound = cursesKeySequences();
    c.plain = described.has_value();
    c.same = c.plain && sameKeys(*described, bound);
    endwin();
    delscreen(screen);
  }
  std::fclose(out);
  std::fclose(in);
  return c;
}

TEST(DescribedKeys, AreNcursesOwnOnEveryDescriptionHere) {
  const std::set<std::string> names = testing::descriptionsHere();
  ASSERT_FALSE(names.empty());
  int plain = 0;
  for (const std::string& name : names) {
    const Compared c = compareKeys(name);
    if (!c.opened) continue;
    if (c.plain) ++plain;
    EXPECT_TRUE(!c.plain || c.same) << name;
  }
  // The usual terminals are read from their descriptions.
  for (const char* usual : {"xterm-256color", "xterm", "linux", "vt100", "screen", "tmux"}) {
    if (!names.count(usual)) continue;
    const Compared c = compareKeys(usual);
    EXPECT_TRUE(c.plain && c.same) << usual;
  }
  EXPECT_GT(plain, 0);
}

// Made-up descriptions, compiled by tic into a folder of their own.
struct MadeUp {
  const char* name;
  const char* keys;
  bool plain;
};

class MadeUpKeys : public ::testing::TestWithParam<MadeUp> {};

TEST_P(MadeUpKeys, AreReadOrLeftToNcurses) {
  const MadeUp& m = GetParam();
  const fs::path folder = fs::path(::testing::TempDir()) / ("telva-keys-" + std::string(m.name));
  fs::create_directories(folder);
  const fs::path source = folder / "made.ti";
  std::ofstream(source) << m.name
                        << "|made-up terminal,\n\tcup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[J,"
                        << " smkx=\\E[?1h, " << m.keys << ",\n";
  const std::string compile = "tic -x -o '" + folder.string() + "' '" + source.string() + "'";
  ASSERT_EQ(std::system(compile.c_str()), 0);
  setenv("TERMINFO", folder.c_str(), 1);
  const Compared c = compareKeys(m.name);
  unsetenv("TERMINFO");
  ASSERT_TRUE(c.opened);
  EXPECT_EQ(c.plain, m.plain);
  if (c.plain) {
    EXPECT_TRUE(c.same);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, MadeUpKeys,
    ::testing::Values(
        MadeUp{"plain", "kcuu1=\\EOA, kcud1=\\EOB, kf1=\\EOP, kf20=\\E[34~, kUP5=\\E[1;5A", true},
        // The same sequence as one of the extra ones, which takes it over.
        MadeUp{"taken-over", "kich1=\\E[F, khome=\\E[9~", true},
        // One sequence the start of another: ncurses answers for it with the longer one's start.
        MadeUp{"prefix", "kf1=\\E[1, khome=\\E[1~5", false},
        MadeUp{"extended-prefix", "khome=\\E[9, kHOM5=\\E[9;5~", false},
        // Two capabilities alike: ncurses keeps one of them by its table's order.
        MadeUp{"alike", "kfnd=\\E[9~, khome=\\E[9~", false}));

}  // namespace
}  // namespace telva
