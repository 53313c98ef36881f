#include "game/scoring.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::TestGame;

std::string padded(const std::string& s) {
  return s + std::string(80 - s.size(), ' ');
}

TEST(EndOfHand, PlayerWinScoresTheComputersCardsAndRevealsThem) {
  TestGame g;
  g.setPlayerHand({});
  g.setComputerHand({code('G', "7"), code('B', "W")});
  g.endHand();

  EXPECT_EQ(g.state.tally.handScore, 57);
  EXPECT_EQ(g.state.tally.playerTotal, 57);
  EXPECT_EQ(g.state.tally.playerWins, 1);
  EXPECT_EQ(g.state.tally.computerWins, 0);
  EXPECT_EQ(g.state.settings.cheat, Cheat::Full) << "the computer's cards are shown";
  EXPECT_EQ(g.text(25, 1, 22), "Computer has  7 W = 2 ");
  EXPECT_EQ(g.cell(25, 15).fg, 2) << "the green 7 in green";
  EXPECT_EQ(g.cell(25, 17).fg, 5) << "the wild card in magenta";
  EXPECT_EQ(g.row(18), padded("You win!   Your score is 57 points."));
  EXPECT_EQ(g.row(19), padded("You have won 1 game.   The computer has won 0 games."));
  EXPECT_EQ(g.row(20), padded("Your total score is 57.   Computer's total score is 0."));
  EXPECT_EQ(g.text(22, 1, 21), "Play again?  (Y, n)  ");

  // The score in yellow, the totals in light cyan, the rest light grey.
  EXPECT_EQ(g.cell(18, 26).fg, 14);
  EXPECT_EQ(g.cell(18, 1).fg, 7);
  EXPECT_EQ(g.cell(18, 29).fg, 7);
  EXPECT_EQ(g.cell(20, 21).fg, 11);
  EXPECT_EQ(g.cell(20, 23).fg, 7) << "the full stop covers the number's blank";
  EXPECT_EQ(g.cell(22, 1).fg, 14);
  EXPECT_EQ(g.con.screen().foreground(), 7);
  EXPECT_EQ(g.con.cursorRow(), 22);
  EXPECT_EQ(g.con.cursorColumn(), 22);
}

TEST(EndOfHand, ToneAtEveryEndAndTheLowToneOnlyWithSound) {
  for (int sound : {0, -1}) {
    TestGame g;
    g.state.settings.sound = static_cast<std::int16_t>(sound);
    g.setPlayerHand({code('R', "5")});
    g.setComputerHand({});
    g.endHand();
    auto tones = g.logOf(LogEntry::Kind::Tone);
    ASSERT_EQ(tones.size(), sound ? 2u : 1u);
    EXPECT_EQ(tones[0].freqHz, 880);
    if (sound) {
      EXPECT_EQ(tones[1].freqHz, 220);
    }
    EXPECT_EQ(g.state.settings.cheat, Cheat::Off) << "the computer's win reveals nothing";
    EXPECT_EQ(g.text(25, 1, 14), std::string(14, ' ')) << "the computer's line is not drawn";
  }
}

TEST(EndOfHand, SingularAndPluralWords) {
  struct Case {
    CardCode loserCard;  // 0: the loser holds nothing
    const char* row18;
  };
  const Case cases[] = {
      {code('B', "1"), "Computer wins!   Computer's score is 1 point."},
      {code('B', "0"), "Computer wins!   Computer's score is 0 points."},
      {code('B', "2"), "Computer wins!   Computer's score is 2 points."},
  };
  for (const auto& c : cases) {
    TestGame g;
    g.setPlayerHand({c.loserCard});
    g.setComputerHand({});
    g.endHand();
    EXPECT_EQ(g.row(18), padded(c.row18));
    EXPECT_EQ(g.row(19), padded("You have won 0 games.   The computer has won 1 game.  "));
  }
}

TEST(EndOfHand, TotalsAddUpOverGames) {
  TestGame g;
  auto computerWinsWith = [&](std::initializer_list<CardCode> playerCards) {
    g.setPlayerHand(playerCards);
    g.setComputerHand({});
    g.endHand();
  };
  computerWinsWith({code('R', "D2"), code('Y', "3")});  // 23
  computerWinsWith({code('R', "S"), code('G', "S")});   // 40
  g.setPlayerHand({});
  g.setComputerHand({code('B', "5"), code('Y', "7")});  // 12
  g.endHand();
  EXPECT_EQ(g.state.tally.playerTotal, 12);
  EXPECT_EQ(g.state.tally.computerTotal, 63);
  EXPECT_EQ(g.row(19), padded("You have won 1 game.   The computer has won 2 games."));
  EXPECT_EQ(g.row(20), padded("Your total score is 12.   Computer's total score is 63."));
}

TEST(EndOfHand, TotalsDoNotOverflowSixteenBits) {
  TestGame g;
  g.state.tally.computerTotal = 32760;
  g.state.tally.computerWins = 40000;
  g.setPlayerHand({code('B', "W"), code('G', "WD4")});
  g.setComputerHand({});
  g.endHand();
  EXPECT_EQ(g.state.tally.computerTotal, 32860);
  EXPECT_EQ(g.state.tally.computerWins, 40001);
  EXPECT_NE(g.row(20).find("Computer's total score is 32860."), std::string::npos);
}

TEST(EndOfHand, AlreadyInSupercheatStaysThere) {
  TestGame g;
  g.state.settings.cheat = Cheat::Full;
  g.setPlayerHand({});
  g.setComputerHand({code('G', "7")});
  g.endHand();
  EXPECT_EQ(g.state.settings.cheat, Cheat::Full);
  EXPECT_EQ(g.state.tally.handScore, 7);
}

}  // namespace
}  // namespace telva
