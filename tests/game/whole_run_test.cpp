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

// The order of the members matters: con is built on backend, so backend must come first. The log
// and the state stay readable after the run, which is where the tests look.
struct ScriptedRun {
  ScriptedBackend backend;
  Console con{backend};
  GameState state;
  RunOutcome outcome;

  // The clicks test builds its own bot with the same 0.0 and 7 to get the same play, so the values
  // must change together.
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
  // Three games give three legends: five seconds for the first, one for each later game. The
  // search leaves out the S, which the legend draws as a marked character. The extra parentheses
  // keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(run.pausesShowing("OUND mode is OFF."), (std::vector<double>{5, 1, 1}));
  EXPECT_EQ(run.state.tally.gameNumber, 3);
  EXPECT_EQ(run.state.tally.playerWins + run.state.tally.computerWins, 3);
}

TEST(WholeRun, FastStartShortensTheTitleAndNeverShowsTheLegend) {
  ScriptedRun run;
  run.play(seeded(3, true), 2);
  EXPECT_EQ(run.pausesShowing("Version 1.6"), std::vector<double>{3});
  EXPECT_TRUE(run.pausesShowing("OUND mode is OFF.").empty());
  EXPECT_EQ(run.state.tally.gameNumber, 2);
}

TEST(WholeRun, TheSameSeedDealsTheSameGames) {
  // Takes a picture of each game at its legend pause, when the cards are dealt and no move has
  // been made. Row 25 serves only to find that pause and is left out of the picture.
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

// No bot is attached, so the queued Esc is the run's whole input.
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
  run.backend.whenIdle([&]() -> std::optional<Input> {
    // The question on row 22 marks the end of a hand, when handScore still holds its score. The
    // sum relies on the bot answering with one key, since a second request at the same question
    // would add the score again.
    if (run.backend.shown().rowText(22).rfind("Play again?", 0) == 0)
      scored += run.state.tally.handScore;
    return bot.nextKey();
  });
  const RunOutcome out = runProgram(run.con, run.state, seeded(5));
  EXPECT_EQ(out.kind, RunOutcome::Kind::Closed);
  EXPECT_EQ(bot.handsFinished(), 40);
  EXPECT_EQ(run.state.tally.playerWins + run.state.tally.computerWins, 40);
  EXPECT_EQ(run.state.tally.playerTotal + run.state.tally.computerTotal, scored);
  EXPECT_EQ(run.con.screen().scrollCount(), 0) << "play never scrolls the board";
}

// The bot's answers given as clicks instead: its card, the card in play for End, the letters.
Input asClick(const GameState& s, const Screen& shown, const Input& k) {
  // Slots count from 1, seven to a row, 11 columns apart across and 6 rows apart down. Slot 9
  // gives row 3 + 6 + 1 = 10 and column 1 + 11 = 12.
  auto cardCell = [&](int slot) {
    // The left border of the first interior row: no other card, nor the card in play, covers it.
    return Click{3 + 6 * ((slot - 1) / 7) + 1, 1 + 11 * ((slot - 1) % 7)};
  };
  const Key pressed = std::get<Key>(k);
  // In the question's text the Y stands in column 15 and the n in column 18; a key that is not y
  // is taken as the n.
  if (shown.rowText(22).rfind("Play again?", 0) == 0)
    return Click{22, pressed.isChar('y') ? 15 : 18};
  // The letters sit two columns apart: r has index 2 in bgry, so its column is 16 + 4 = 20.
  if (shown.rowText(20).rfind("What color?", 0) == 0)
    return Click{20, 16 + 2 * static_cast<int>(std::string("bgry").find(pressed.ch))};
  if (pressed == key::kEnd) return Click{21, 72};
  // Right moves the cursor a step at a time, while a click names the wanted card directly, so the
  // two runs may need different numbers of inputs.
  if (pressed == key::kRight) return cardCell(Bot::firstPlayableSlot(s));
  if (pressed == key::kEnterKey) return cardCell(s.view.cursor);
  return k;
}

TEST(WholeRun, AWholeRunPlayedByClicksIsTheRunPlayedByKeys) {
  ScriptedRun keys;
  keys.play(seeded(21), 4);
  ScriptedRun clicks;
  Bot bot(clicks.backend, clicks.state, 4, 0.0, 7);
  long clicked = 0;
  clicks.backend.whenIdle([&]() -> std::optional<Input> {
    const std::optional<Input> k = bot.nextKey();
    if (!k) return k;
    const Input c = asClick(clicks.state, clicks.backend.shown(), *k);
    clicked += clickOf(c).has_value();
    return c;
  });
  clicks.outcome = runProgram(clicks.con, clicks.state, seeded(21));

  EXPECT_EQ(clicks.outcome.kind, RunOutcome::Kind::Closed);
  EXPECT_EQ(bot.handsFinished(), 4);
  // Guards against an empty pass: if asClick handed the keys back unchanged, the logs would match
  // just as well.
  EXPECT_GT(clicked, 40) << "the run was played by clicks";
  // Key reads are left out, as clicks and keys need not come in equal numbers; the rest must agree
  // in order. The pointers stay valid because both runs are over and neither log grows any more.
  std::vector<const LogEntry*> a, b;
  for (const auto& e : keys.backend.log())
    if (e.kind != LogEntry::Kind::KeyRead) a.push_back(&e);
  for (const auto& e : clicks.backend.log())
    if (e.kind != LogEntry::Kind::KeyRead) b.push_back(&e);
  ASSERT_EQ(a.size(), b.size()) << "the same waits, pauses and tones";
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i]->kind, b[i]->kind) << i;
    ASSERT_EQ(a[i]->seconds, b[i]->seconds) << i;
    ASSERT_EQ(a[i]->freqHz, b[i]->freqHz) << i;
    ASSERT_TRUE(a[i]->frame == b[i]->frame) << "the screen at entry " << i;
  }
  EXPECT_EQ(clicks.state.tally.playerTotal, keys.state.tally.playerTotal);
  EXPECT_EQ(clicks.state.tally.computerTotal, keys.state.tally.computerTotal);
  EXPECT_EQ(clicks.state.tally.playerWins, keys.state.tally.playerWins);
}

}  // namespace
}  // namespace telva
