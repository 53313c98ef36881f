#include "game/turn_loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/faults.hpp"
#include "game/endings.hpp"
#include "game/scoring.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::computerMoves;
using testing::TestGame;

std::vector<std::string> animationPauses() {
  std::vector<std::string> t = {"W0.5"};
  for (int i = 0; i < 8; ++i) t.push_back("W0.3");
  t.push_back("W1");
  return t;
}

TEST(ComputerMove, PausesAnimatesAndRefreshesInOrder) {
  TestGame g;
  g.setPlayerHand({code('B', "1"), code('B', "2")});
  g.setComputerHand({code('G', "4"), code('R', "7"), code('Y', "9")});
  g.state.hand.table.cardInPlay = code('R', "3");
  g.con.setCursor(20, 1);
  g.con.putText(std::string(60, 'x'));  // whatever the last message left
  drawPlayArea(g.con, g.state.board.cells, g.state.settings, g.table());
  const bool over = computerMoves(g);

  EXPECT_FALSE(over);
  EXPECT_EQ(g.state.hand.table.cardInPlay, code('R', "7"));
  EXPECT_EQ(g.state.hand.table.computer.count, 2);
  EXPECT_EQ(g.timeline(), animationPauses());

  // Frame k shows "Computer's turn.  Computer plays" and k + 1 dots, in light cyan.
  const auto waits = g.logOf(LogEntry::Kind::Wait);
  ASSERT_GE(waits.size(), 9u);
  std::string expected = "Computer's turn.  Computer plays . .";
  for (int k = 1; k <= 8; ++k) {
    const Screen& frame = waits[k].frame;
    const std::string rest(60 - expected.size(), ' ');
    EXPECT_EQ(frame.textAt(kMessageRow, 1, 60), expected + rest)
        << "frame " << k << " on a cleared line";
    EXPECT_EQ(frame.at(kMessageRow, 1).fg, color::kLightCyan);
    expected += " .";
  }
  // The first pause still shows the old card count: the refresh comes after the animation.
  EXPECT_EQ(testing::readable(waits[0].frame.textAt(kComputerRow, 1, 24)),
            "Computer has  # # # = 3 ");
  EXPECT_EQ(g.text(kComputerRow, 1, 22), "Computer has  # # = 2 ");
  EXPECT_EQ(g.text(kMessageRow, 1, 65), std::string(65, ' ')) << "the animation line is cleared";
}

TEST(ComputerMove, ChainsExtraMovesEachWithItsOwnAnimation) {
  TestGame g;
  g.setPlayerHand({code('B', "1"), code('B', "2")});
  // Red 5 in play: the S, then the R, then the red 9, each earning or ending the chain.
  g.setComputerHand({code('R', "S"), code('R', "R"), code('R', "9"), code('G', "1")});
  g.state.hand.table.cardInPlay = code('R', "5");
  EXPECT_FALSE(computerMoves(g));
  EXPECT_EQ(g.state.hand.table.cardInPlay, code('R', "9"));
  EXPECT_EQ(g.state.hand.table.computer.count, 1);
  std::vector<std::string> expected;
  for (int move = 0; move < 3; ++move)
    for (const auto& p : animationPauses()) expected.push_back(p);
  // The last move leaves one card: the computer's one-card alert waits 2 seconds after the refresh.
  expected.insert(expected.end() - 1, "W2");
  EXPECT_EQ(g.timeline(), expected);
}

TEST(ComputerMove, APassGoesStraightBackToThePlayer) {
  TestGame g;
  g.setPlayerHand({code('B', "1")});
  g.setComputerHand({code('G', "8"), code('Y', "1")});
  g.state.hand.table.cardInPlay = code('R', "5");
  g.state.hand.table.nextDeckIndex = 16;
  g.state.hand.table.deck.fill(code('B', "2"));  // the drawn card does not fit either
  EXPECT_FALSE(computerMoves(g));
  EXPECT_EQ(g.state.hand.table.cardInPlay, code('R', "5"));
  EXPECT_EQ(g.state.hand.table.computer.count, 3);
  EXPECT_EQ(g.timeline(), (std::vector<std::string>{"W0.75", "W0.5", "W0.5", "W1", "W1"}))
      << "the draw and the pass, then no animation, refresh or effect";
  EXPECT_EQ(g.text(kComputerRow, 1, 24), "Computer has  # # # = 3 ")
      << "the drawn card is on the line";
}

TEST(TurnLoop, APlayersSkipGivesThePlayerTheNextMoveAtOnce) {
  TestGame g;
  g.setPlayerHand({code('R', "S"), code('R', "4"), code('G', "9")});
  g.setComputerHand({code('G', "1"), code('Y', "2")});
  g.state.hand.table.cardInPlay = code('R', "5");
  g.state.hand.table.nextDeckIndex = 16;
  g.state.hand.table.deck.fill(code('B', "8"));  // the computer draws and passes
  redrawBoard(g.ctx, g.table());
  // Enter plays the S; the next Enter (the red 4, now first) comes at the player's own prompt.
  g.backend.press({key::kEnterKey, key::kEnterKey});
  std::vector<std::string> timelineAtSecondKey;
  int enters = 0;
  g.backend.onInputTaken([&](const Input&) {
    if (++enters == 2) timelineAtSecondKey = g.timeline();
  });
  EXPECT_THROW(playGame(g.state, g.con), RunStop) << "the script ends at the player's next turn";
  ASSERT_EQ(enters, 2);
  EXPECT_TRUE(timelineAtSecondKey.empty()) << "no computer move, not even a draw, in between";
  EXPECT_EQ(g.state.hand.table.player.count, 1);
}

TEST(ComputerMove, ALastDrawTwoStillMakesThePlayerDrawBeforeTheHandEnds) {
  TestGame g;
  g.setPlayerHand({code('B', "1")});
  g.setComputerHand({code('R', "D2")});
  g.state.hand.table.cardInPlay = code('R', "5");
  g.state.hand.table.nextDeckIndex = 16;
  for (int i = 1; i <= kDeckSize; ++i) g.state.hand.table.deck[i] = code('G', "6");
  EXPECT_TRUE(computerMoves(g)) << "the hand is over";
  EXPECT_EQ(g.state.hand.table.computer.count, 0);
  EXPECT_EQ(g.state.hand.table.player.count, 3) << "the penalty cards are drawn";
  g.endHand();
  EXPECT_EQ(g.state.tally.handScore, 1 + 6 + 6) << "and scored";
}

struct AnswerCase {
  const char* name;
  Key key;
  bool ends;  // true: the run ends (no); false: another game (yes)
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayAgainAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(PlayAgainAnswer, YesOrNoAfterIgnoredKeys) {
  TestGame g;
  // The player's last card is a number card that fits: one Enter ends the hand.
  g.setPlayerHand({code('R', "4")});
  g.setComputerHand({code('G', "1"), code('B', "WD4")});
  g.state.hand.table.cardInPlay = code('R', "5");
  g.state.view.cursor = 1;
  g.backend.press({key::kEnterKey, key::kUp, '7', 'q', key::kEnd, GetParam().key});
  // Yes: the caller sets up the next game; no: the run closes.
  EXPECT_EQ(playGame(g.state, g.con), GetParam().ends ? GameEnd::Leave : GameEnd::PlayAgain);
  EXPECT_EQ(g.state.tally.playerWins, 1);
  EXPECT_EQ(g.backend.keysLeft(), 0u) << "every ignored key was read";
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayAgainAnswer,
                         ::testing::Values(AnswerCase{"y", 'y', false}, AnswerCase{"Y", 'Y', false},
                                           AnswerCase{"Enter", key::kEnterKey, false},
                                           AnswerCase{"n", 'n', true}, AnswerCase{"N", 'N', true},
                                           AnswerCase{"Esc", key::kEscKey, true}),
                         [](const auto& info) {
                           return std::string(info.param.name) +
                                  (info.param.ends ? "_ends" : "_again");
                         });

TEST(TurnLoop, EscAtTheTurnPromptEndsTheRunWithStatusZero) {
  TestGame g;
  g.setPlayerHand({code('B', "1"), code('B', "2")});
  g.setComputerHand({code('G', "1")});
  g.state.hand.table.cardInPlay = code('R', "5");
  g.backend.press({key::kRight, key::kEscKey, key::kEnd});
  EXPECT_EQ(playGame(g.state, g.con), GameEnd::Leave) << "the run ends after Esc";
  EXPECT_EQ(g.backend.keysLeft(), 1u) << "nothing after Esc is read";
  EXPECT_EQ(g.state.tally.playerWins + g.state.tally.computerWins, 0) << "and nothing is scored";
}

TEST(TurnLoop, AKeyTypedDuringTheComputersLastMoveAnswersTheQuestion) {
  TestGame g;
  g.setPlayerHand({code('G', "2"), code('G', "3")});
  g.setComputerHand({code('R', "9")});
  g.state.hand.table.cardInPlay = code('R', "5");
  // The player passes: End draws (a green 8 that does not fit), End passes.
  g.state.hand.table.nextDeckIndex = 16;
  for (int i = 1; i <= kDeckSize; ++i) g.state.hand.table.deck[i] = code('G', "8");
  g.backend.press({key::kEnd, key::kEnd});
  int ends = 0;
  g.backend.onInputTaken([&](const Input& k) {
    if (k == key::kEnd && ++ends == 2) g.backend.typeAhead('n');  // typed as the pass begins
  });
  EXPECT_EQ(playGame(g.state, g.con), GameEnd::Leave);
  EXPECT_EQ(g.state.tally.computerWins, 1);
}

}  // namespace
}  // namespace telva
