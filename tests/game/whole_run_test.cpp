// Whole runs through the scripted console, from the title screen to the end, played by the bot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/run.hpp"
#include "support/bot.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::Bot;

struct ScriptedRun {
  ScriptedBackend backend;
  Console con{backend};
  GameState state;
  RunOutcome outcome;

  RunOutcome play(const Options& options, int hands, double mischief = 0.0) {
    Bot bot(backend, state, hands, mischief, 7);
    bot.attach();
    outcome = runProgram(con, state, options);
    return outcome;
  }
  // The pauses whose screen showed `text` on row 25.
  std::vector<double> pausesShowing(const std::string& text) const {
    std::vector<double> out;
    for (const auto& e : backend.log())
      if (e.kind == LogEntry::Kind::Pause && e.frame.rowText(25).find(text) != std::string::npos)
        out.push_back(e.seconds);
    return out;
  }
};

Options seeded(std::uint64_t seed, bool fast = false) {
  Options o;
  o.seed = seed;
  o.fastStart = fast;
  return o;
}

TEST(WholeRun, NormalStartShowsTitleFiveSecondsAndTheLegendFiveThenOne) {
  ScriptedRun run;
  const RunOutcome out = run.play(seeded(3), 3);
  EXPECT_EQ(out.kind, RunOutcome::Kind::Closed);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(run.pausesShowing("Version 1.6"), std::vector<double>{5});
  EXPECT_EQ(run.pausesShowing("OUND mode is OFF."), (std::vector<double>{5, 1, 1}));
  EXPECT_EQ(run.state.gameNumber, 3);
  EXPECT_EQ(run.state.playerWins + run.state.computerWins, 3);
}

TEST(WholeRun, FastStartShortensTheTitleAndNeverShowsTheLegend) {
  ScriptedRun run;
  run.play(seeded(3, true), 2);
  EXPECT_EQ(run.pausesShowing("Version 1.6"), std::vector<double>{3});
  EXPECT_TRUE(run.pausesShowing("OUND mode is OFF.").empty());
  EXPECT_EQ(run.state.gameNumber, 2);
}

TEST(WholeRun, TheSameSeedDealsTheSameGames) {
  auto firstBoards = [](std::uint64_t seed) {
    ScriptedRun run;
    run.play(seeded(seed), 2);
    std::vector<std::string> boards;
    for (const auto& e : run.backend.log())
      if (e.kind == LogEntry::Kind::Pause &&
          e.frame.rowText(25).find("OUND mode is OFF.") != std::string::npos) {
        std::string board;
        for (int r = 1; r <= 24; ++r) board += e.frame.rowText(r);
        boards.push_back(board);
      }
    return boards;
  };
  const auto a = firstBoards(11);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(a, firstBoards(11));
  EXPECT_NE(a, firstBoards(12));
  EXPECT_NE(a[0], a[1]) << "every game is shuffled afresh";
}

TEST(WholeRun, EscAtTheFirstPromptEndsTheRunCleanly) {
  ScriptedRun run;
  run.backend.press(key::kEscKey);
  const RunOutcome out = runProgram(run.con, run.state, seeded(1));
  EXPECT_EQ(out.kind, RunOutcome::Kind::Closed);
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(out.message.empty());
  EXPECT_EQ(run.con.cursorRow(), 2);
  EXPECT_EQ(run.con.cursorColumn(), 1);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(run.con.screen().rowText(r), std::string(80, ' '));
}

TEST(WholeRun, ManyHandsKeepTheBoardAndTheScoresConsistent) {
  ScriptedRun run;
  run.backend.keepFrames(false);
  Bot bot(run.backend, run.state, 40, 0.05, 9);
  std::int64_t scored = 0;
  run.backend.whenIdle([&]() -> std::optional<std::string> {
    if (run.backend.shown().rowText(22).rfind("Play again?", 0) == 0) scored += run.state.handScore;
    return bot.nextKey();
  });
  const RunOutcome out = runProgram(run.con, run.state, seeded(5));
  EXPECT_EQ(out.kind, RunOutcome::Kind::Closed);
  EXPECT_EQ(bot.handsFinished(), 40);
  EXPECT_EQ(run.state.playerWins + run.state.computerWins, 40);
  EXPECT_EQ(run.state.playerTotal + run.state.computerTotal, scored);
  EXPECT_EQ(run.con.screen().scrollCount(), 0) << "play never scrolls the board";
}

}  // namespace
}  // namespace telva
