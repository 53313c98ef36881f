/*
 * Checks that setting up a game resets what belongs to a single game, keeps the run's totals and
 * counts the new game. The tests first put telling values into the state, call setUpGame(), then
 * read the state, the logged pauses and the screen.
 */
#include "game/setup.hpp"

#include <gtest/gtest.h>

#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::TestGame;

TEST(SetUpGame, ResetsThePerGameStateAndCarriesTheRunsTotals) {
  TestGame g;
  g.state.settings.cheat = Cheat::Full;
  g.state.settings.sound = true;
  g.state.hand = HandState::at(g.state.hand.table, Side::Computer, TurnDraw::Took);
  g.state.tally.playerTotal = 120;
  g.state.tally.computerWins = 3;
  g.state.hand.table.namedColour = Colour::Green;
  g.state.tally.gameNumber = 1;
  setUpGame(g.state, g.con);
  EXPECT_EQ(g.state.settings.cheat, Cheat::Off);
  EXPECT_EQ(g.state.settings.sound, false);
  EXPECT_EQ(g.state.hand.drawn(), TurnDraw::None);
  EXPECT_EQ(g.state.hand.phase(), Phase::Move);
  EXPECT_EQ(g.state.hand.toMove(), Side::Player);
  // Two hands of 7 and the card in play use up deck positions 1 to 15.
  EXPECT_EQ(g.state.hand.table.nextDeckIndex, 16);
  EXPECT_EQ(g.state.hand.table.player.count, 7);
  EXPECT_EQ(g.state.hand.table.computer.count, 7);
  EXPECT_EQ(g.state.tally.gameNumber, 2);
  EXPECT_EQ(g.state.tally.playerTotal, 120);
  EXPECT_EQ(g.state.tally.computerWins, 3);
  EXPECT_EQ(g.state.hand.table.namedColour, Colour::Green);
  EXPECT_EQ(g.timeline(), std::vector<std::string>{"P1"}) << "the later games' legend";
  // The board has replaced the legend by the time setUpGame() returns, so the legend is read from
  // the frame logged at the pause. Its OFF also shows that the sound was reset before the legend
  // was drawn.
  const Screen legend = g.logOf(LogEntry::Kind::Pause).at(0).frame;
  EXPECT_EQ(testing::readable(legend.textAt(kComputerRow, 1, 21)), "  {S}OUND mode is OFF");
  EXPECT_EQ(g.text(kComputerRow, 1, 32), "Computer has  # # # # # # # = 7 ")
      << "the legend gives way";
  EXPECT_EQ(g.text(kComputerRow, 67, 12), "Card in Play");
}

TEST(SetUpGame, TheGameCountDoesNotWrapInALongRun) {
  TestGame g;
  g.state.tally.gameNumber = 32767;
  setUpGame(g.state, g.con);
  EXPECT_EQ(g.state.tally.gameNumber, 32768);
  g.state.tally.gameNumber = 65536;  // a 16-bit count would be back at 1 after this game
  // Drops what the first set-up logged, so the timeline below holds the second one's pause alone.
  g.backend.clearLog();
  setUpGame(g.state, g.con);
  EXPECT_EQ(g.state.tally.gameNumber, 65537);
  EXPECT_EQ(g.timeline(), std::vector<std::string>{"P1"}) << "not the first game's long legend";
}

}  // namespace
}  // namespace telva
