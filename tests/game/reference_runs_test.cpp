// The game as a player meets it, held against a recording: a few hundred seeded runs of the bot
// with stray keys, clicks and keys typed while the game is busy, each reduced to a hash of every
// frame, wait, tone and key read (tests/support/reference_runs.hpp). A change that is meant to
// change what the player meets records the file again, in its own commit that says why:
//
//   TELVA_RECORD_REFERENCE=tests/game/reference_runs.txt build-gcc/test_game
//     --gtest_filter='ReferenceRuns.*'   (one command line)
//
// TELVA_REFERENCE_DUMP=SEED prints every entry of that run instead, to compare two builds with
// diff.

#include "support/reference_runs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace telva {
namespace {

using testing::ReferenceRun;

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

TEST(ReferenceRuns, EveryRunMeetsThePlayerAsRecorded) {
  const std::vector<ReferenceRun> runs = testing::referenceRuns();
  if (const char* seed = std::getenv("TELVA_REFERENCE_DUMP")) {
    for (const ReferenceRun& run : runs)
      if (std::to_string(run.seed) == seed) testing::playReferenceRun(run, &std::cout);
    GTEST_SKIP() << "dumped run " << seed;
  }
  if (const char* path = std::getenv("TELVA_RECORD_REFERENCE")) {
    std::ofstream out(path);
    out << "# Recorded by tests/game/reference_runs_test.cpp: one seeded run a line.\n";
    for (const ReferenceRun& run : runs)
      out << testing::referenceLine(run, testing::playReferenceRun(run)) << '\n';
    GTEST_SKIP() << "recorded " << runs.size() << " runs into " << path;
  }
  const std::vector<std::string> recorded = readLines(testing::referenceFile());
  ASSERT_EQ(recorded.size(), runs.size()) << testing::referenceFile();
  int differ = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string now = testing::referenceLine(runs[i], testing::playReferenceRun(runs[i]));
    if (now != recorded[i] && ++differ <= 5)
      ADD_FAILURE() << "recorded: " << recorded[i] << "\nnow:      " << now;
  }
  EXPECT_EQ(differ, 0) << "runs that differ from the recording";
}

// The hash must see what the player sees: a run played again is the same, and runs that differ
// in one option differ in their hash.
TEST(ReferenceRuns, TheHashIsRepeatableAndTellsRunsApart) {
  ReferenceRun run;
  run.seed = 11;
  const auto first = testing::playReferenceRun(run);
  EXPECT_EQ(testing::playReferenceRun(run).hash, first.hash);
  EXPECT_GT(first.entries, 100);
  for (auto change :
       {+[](ReferenceRun& r) { r.marks = true; }, +[](ReferenceRun& r) { r.strong = true; },
        +[](ReferenceRun& r) { r.seed = 12; }}) {
    ReferenceRun other = run;
    change(other);
    EXPECT_NE(testing::playReferenceRun(other).hash, first.hash);
  }
}

}  // namespace
}  // namespace telva
