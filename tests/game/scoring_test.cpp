/*
 * Checks what the end of a hand does to the tally, the cheat setting, the tones and the screen.
 * The tests leave one side with an empty hand, which makes it the winner, and give the other the
 * cards to be scored. endHand() then adds their value to the winner's total and draws the result,
 * so both hands must be set before it. Within one TestGame the tally carries over from hand to
 * hand.
 */
#include "game/scoring.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::TestGame;

// Fills a line to the full 80 columns, so that a comparison with row() also proves nothing is left
// over to the right of the text. The text may be at most 80 characters: the subtraction is
// unsigned and would wrap.
std::string padded(const std::string& s) {
  return s + std::string(80 - s.size(), ' ');
}

TEST(EndOfHand, PlayerWinScoresTheComputersCardsAndRevealsThem) {
  TestGame g;
  g.setPlayerHand({});
  // The green 7 counts 7 and the W counts 50, which makes the 57 expected below.
  g.setComputerHand({code('G', "7"), code('B', "W")});
  g.endHand();

  EXPECT_EQ(g.state.tally.handScore, 57);
  EXPECT_EQ(g.state.tally.playerTotal, 57);
  EXPECT_EQ(g.state.tally.playerWins, 1);
  EXPECT_EQ(g.state.tally.computerWins, 0);
  EXPECT_EQ(g.state.settings.cheat, Cheat::Full) << "the computer's cards are shown";
  EXPECT_EQ(g.text(kComputerRow, 1, 22), "Computer has  7 W = 2 ");
  EXPECT_EQ(g.cell(kComputerRow, 15).fg, color::kGreen) << "the green 7 in green";
  EXPECT_EQ(g.cell(kComputerRow, 17).fg, color::kMagenta) << "the wild card in magenta";
  EXPECT_EQ(g.row(kResultRow), padded("You win!   Your score is 57 points."));
  EXPECT_EQ(g.row(kWinsRow), padded("You have won 1 game.   The computer has won 0 games."));
  EXPECT_EQ(g.row(kMessageRow), padded("Your total score is 57.   Computer's total score is 0."));
  EXPECT_EQ(g.text(kRefusalRow, 1, 21), "Play again?  (Y, n)  ");

  // The score in yellow, the totals in light cyan, the rest light grey.
  EXPECT_EQ(g.cell(kResultRow, 26).fg, color::kYellow);
  // Column 26 holds the first digit of 57; columns 1 and 29 lie in the words on either side of it.
  EXPECT_EQ(g.cell(kResultRow, 1).fg, color::kLightGrey);
  EXPECT_EQ(g.cell(kResultRow, 29).fg, color::kLightGrey);
  EXPECT_EQ(g.cell(kMessageRow, 21).fg, color::kLightCyan);
  EXPECT_EQ(g.cell(kMessageRow, 23).fg, color::kLightGrey)
      << "the full stop covers the number's blank";
  EXPECT_EQ(g.cell(kRefusalRow, 1).fg, color::kYellow);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
  EXPECT_EQ(g.con.cursorRow(), kRefusalRow);
  // The question is 21 characters long with its two trailing blanks, so the cursor waits in column
  // 22.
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
    // An ASSERT, since the indexing below needs these entries to exist.
    ASSERT_EQ(tones.size(), sound ? 2u : 1u);
    EXPECT_EQ(tones[0].freqHz, tone::kHandOverHz);
    if (sound) {
      EXPECT_EQ(tones[1].freqHz, tone::kPromptHz);
    }
    EXPECT_EQ(g.state.settings.cheat, Cheat::Off) << "the computer's win reveals nothing";
    EXPECT_EQ(g.text(kComputerRow, 1, 14), std::string(14, ' '))
        << "the computer's line is not drawn";
  }
}

TEST(EndOfHand, SingularAndPluralWords) {
  struct Case {
    CardCode loserCard;  // 0: the loser holds nothing
    const char* row18;
  };
  // Only 1 takes the singular; 0 and 2 check the values on either side of it.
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
    EXPECT_EQ(g.row(kResultRow), padded(c.row18));
    EXPECT_EQ(g.row(kWinsRow), padded("You have won 0 games.   The computer has won 1 game.  "));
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
  // The winner changes here: 12 goes to the player, while the computer keeps its 23 + 40 = 63.
  g.setPlayerHand({});
  g.setComputerHand({code('B', "5"), code('Y', "7")});  // 12
  g.endHand();
  EXPECT_EQ(g.state.tally.playerTotal, 12);
  EXPECT_EQ(g.state.tally.computerTotal, 63);
  EXPECT_EQ(g.row(kWinsRow), padded("You have won 1 game.   The computer has won 2 games."));
  EXPECT_EQ(g.row(kMessageRow), padded("Your total score is 12.   Computer's total score is 63."));
}

TEST(EndOfHand, TotalsDoNotOverflowSixteenBits) {
  TestGame g;
  // The two wild cards count 50 each, so 32760 + 100 = 32860 passes 32767, the signed 16-bit
  // limit. The win count starts beyond that limit already.
  g.state.tally.computerTotal = 32760;
  g.state.tally.computerWins = 40000;
  g.setPlayerHand({code('B', "W"), code('G', "WD4")});
  g.setComputerHand({});
  g.endHand();
  EXPECT_EQ(g.state.tally.computerTotal, 32860);
  EXPECT_EQ(g.state.tally.computerWins, 40001);
  EXPECT_NE(g.row(kMessageRow).find("Computer's total score is 32860."), std::string::npos);
}

TEST(EndOfHand, AlreadyInSupercheatStaysThere) {
  TestGame g;
  // Starts from the value a player's win sets, so toggling it instead of assigning it would fail
  // here.
  g.state.settings.cheat = Cheat::Full;
  g.setPlayerHand({});
  g.setComputerHand({code('G', "7")});
  g.endHand();
  EXPECT_EQ(g.state.settings.cheat, Cheat::Full);
  EXPECT_EQ(g.state.tally.handScore, 7);
}

}  // namespace
}  // namespace telva
