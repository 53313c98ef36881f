// The strong computer on screen: it shows its moves exactly as the classic one does, and whole
// runs against it play through to the question as any run does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/run.hpp"
#include "game/turn_loop.hpp"
#include "rules/strong.hpp"
#include "screen/board.hpp"
#include "support/bot.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::TestGame;

struct MoveCase {
  const char* what;
  std::vector<CardCode> hand;
  CardCode inPlay;
  CardCode nextDraw;
};

// Sets up the same computer's move on a fresh game and plays it with `computer`.
void playMove(TestGame& g, Player& computer, const MoveCase& m) {
  g.setPlayerHand({code('B', "1"), code('B', "2"), code('G', "6")});
  g.state.hand.table.computer = HandCards{};
  for (CardCode c : m.hand)
    g.state.hand.table.computer.cards[++g.state.hand.table.computer.count] = c;
  g.state.hand.table.cardInPlay = m.inPlay;
  g.state.hand.table.nextDeckIndex = 50;
  g.state.hand.table.deck[50] = m.nextDraw;
  drawPlayArea(g.con, g.state.board.cells, g.state.settings, g.table());
  testing::computerMoves(g, computer);
}

// Moves in which the strong computer chooses what the classic one does: what either shows and
// plays must then be the same, frame by frame, pause by pause and tone by tone.
TEST(StrongComputerOnScreen, ShowsAMoveExactlyAsTheClassicComputerDoes) {
  const MoveCase moves[] = {
      {"one card follows",
       {code('G', "4"), code('R', "7"), code('Y', "9")},
       code('R', "3"),
       code('B', "5")},
      {"a Wild and its colour",
       {code('B', "W"), code('B', "2"), code('B', "7")},
       code('R', "3"),
       code('B', "5")},
      {"a Skip and the move it gives",
       {code('R', "S"), code('R', "5")},
       code('R', "3"),
       code('B', "5")},
      {"a Wild Draw Four, its colour and the four cards",
       {code('Y', "WD4"), code('G', "2")},
       code('R', "3"),
       code('B', "5")},
      {"a draw that is played", {code('G', "8"), code('Y', "1")}, code('R', "3"), code('R', "9")},
      {"a draw and a pass", {code('G', "8"), code('Y', "1")}, code('R', "3"), code('B', "2")},
  };
  for (const MoveCase& m : moves) {
    SCOPED_TRACE(m.what);
    TestGame classic;
    TestGame strong;
    StrongStrategy strongComputer;
    playMove(classic, classicComputer(), m);
    playMove(strong, strongComputer, m);
    EXPECT_EQ(strong.state.hand.table.cardInPlay, classic.state.hand.table.cardInPlay);
    EXPECT_EQ(strong.timeline(), classic.timeline());
    const auto& a = classic.backend.log();
    const auto& b = strong.backend.log();
    ASSERT_EQ(a.size(), b.size());
    int shownTurn = 0;
    for (const auto& e : a) shownTurn += e.frame.rowText(20).rfind("Computer's turn.", 0) == 0;
    EXPECT_GT(shownTurn, 0) << "the frames of the move are in the log";
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].kind, b[i].kind) << "entry " << i;
      EXPECT_EQ(a[i].freqHz, b[i].freqHz) << "entry " << i;
      EXPECT_TRUE(a[i].frame == b[i].frame) << "the screen at entry " << i;
    }
    EXPECT_TRUE(classic.con.screen() == strong.con.screen());
  }
}

Options strongRun(std::uint64_t seed) {
  Options o;
  o.seed = seed;
  o.fastStart = true;
  o.pace = 0;
  o.computer = ComputerPlay::Strong;
  return o;
}

TEST(StrongComputerOnScreen, WholeHandsAgainstItEndInThePlayAgainQuestion) {
  ScriptedBackend backend;
  backend.keepFrames(false);
  Console con(backend);
  GameState state;
  testing::Bot bot(backend, state, 12, 0.0, 3);
  int questions = 0;
  backend.whenIdle([&]() -> std::optional<Input> {
    if (backend.shown().rowText(22).rfind("Play again?  (Y, n)", 0) == 0) ++questions;
    return bot.nextKey();
  });
  const RunOutcome out = runProgram(con, state, strongRun(8));
  EXPECT_EQ(out.kind, RunOutcome::Kind::Closed);
  EXPECT_EQ(bot.handsFinished(), 12);
  EXPECT_EQ(questions, 12);
  EXPECT_EQ(state.tally.playerWins + state.tally.computerWins, 12);
}

// A back end whose steady clock runs a second on at every reading: every decision outruns any
// deadline.
class RunawayClock final : public ScriptedBackend {
 public:
  using ScriptedBackend::ScriptedBackend;
  double steadySeconds() override { return ticks_ += 1.0; }

 private:
  double ticks_ = 0;
};

// The bot's keys through four hands of a run against the strong computer, and the totals.
std::vector<std::string> botKeys(const Options& options, double clockAtStart,
                                 bool runaway = false) {
  std::vector<std::string> run;
  std::unique_ptr<ScriptedBackend> made = runaway ? std::make_unique<RunawayClock>(clockAtStart)
                                                  : std::make_unique<ScriptedBackend>(clockAtStart);
  ScriptedBackend& backend = *made;
  backend.keepFrames(false);
  Console con(backend);
  GameState state;
  testing::Bot bot(backend, state, 4, 0.0, 3);
  backend.whenIdle([&]() -> std::optional<Input> {
    auto key = bot.nextKey();
    if (key) run.push_back(describe(*key));
    return key;
  });
  runProgram(con, state, options);
  run.push_back(std::to_string(state.tally.playerTotal) + "/" +
                std::to_string(state.tally.computerTotal));
  return run;
}

// With the same seed a run against the strong computer replays move for move.
TEST(StrongComputerOnScreen, TheSameSeedPlaysTheSameRun) {
  EXPECT_EQ(botKeys(strongRun(12), 12 * 3600.0), botKeys(strongRun(12), 12 * 3600.0));
}

// A run without --seed takes its seed from the clock, for the deal and for the strong computer's
// thinking alike: it plays as the run seeded with that very number, not as one that only deals
// alike.
TEST(StrongComputerOnScreen, ARunWithoutASeedThinksWithTheSeedItTookFromTheClock) {
  const double clock = 9 * 3600.0 + 0.25;  // 09:00:00.25, seed 32400250000
  Options unseeded = strongRun(0);
  unseeded.seed.reset();
  const std::vector<std::string> run = botKeys(unseeded, clock);
  EXPECT_EQ(run, botKeys(strongRun(32400250000ULL), 12 * 3600.0));
  EXPECT_NE(run, botKeys(unseeded, clock + 1.0));
}

// A seeded run replays move for move however slowly the machine thinks: no deadline cuts it. A
// run without a seed stops each decision at the game's deadline.
TEST(StrongComputerOnScreen, OnlyARunWithoutASeedHasItsThinkingCutByTheClock) {
  EXPECT_EQ(botKeys(strongRun(12), 12 * 3600.0, true), botKeys(strongRun(12), 12 * 3600.0));
  const double clock = 9 * 3600.0 + 0.25;
  Options unseeded = strongRun(0);
  unseeded.seed.reset();
  EXPECT_NE(botKeys(unseeded, clock, true), botKeys(unseeded, clock));
}

}  // namespace
}  // namespace telva
