#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/human_player.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::TestGame;

const std::string kWrongCard = "Can't play that card:  Wrong color or value.";

struct JudgeCase {
  const char* what;
  CardCode inPlay;
  std::string wildColor;
  std::vector<CardCode> hand;
  int slot;
  std::string refusal;  // empty: the card is accepted
};

void setHand(TestGame& g, const std::vector<CardCode>& cards) {
  g.state.hand.table.player.cards.fill(0);
  int i = 0;
  for (CardCode c : cards) g.state.hand.table.player.cards[++i] = c;
  g.state.hand.table.player.count = static_cast<std::int16_t>(i);
}

const std::vector<JudgeCase> kJudgeCases = {
    {"W on a number card of a colour the hand holds",
     code('R', "7"),
     "",
     {code('R', "2"), code('X', "W")},
     2,
     ""},
    {"W on a W", code('X', "W"), "G", {code('G', "1"), code('X', "W")}, 2, ""},
    {"W on a WD4", code('X', "WD4"), "Y", {code('X', "W"), code('Y', "5")}, 1, ""},
    {"WD4 on red 7 while a red S is held",
     code('R', "7"),
     "",
     {code('B', "3"), code('R', "S"), code('X', "WD4")},
     3,
     "You must play your red cards first."},
    {"WD4 on red 7 with other colours and wild cards only (a green 7 does not count)",
     code('R', "7"),
     "",
     {code('G', "7"), code('X', "W"), code('X', "WD4")},
     3,
     ""},
    {"WD4 on a W named green while a green card is held",
     code('X', "W"),
     "G",
     {code('X', "WD4"), code('R', "4"), code('G', "D2")},
     1,
     "You must play your green cards first."},
    {"WD4 on a WD4 named green with no green card",
     code('X', "WD4"),
     "G",
     {code('R', "4"), code('X', "WD4"), code('B', "9")},
     2,
     ""},
    {"WD4 names blue",
     code('B', "0"),
     "",
     {code('X', "WD4"), code('B', "R")},
     1,
     "You must play your blue cards first."},
    {"WD4 names yellow on a W named yellow",
     code('X', "W"),
     "Y",
     {code('Y', "8"), code('X', "WD4")},
     2,
     "You must play your yellow cards first."},
    {"blue 3 on a W named blue", code('X', "W"), "B", {code('B', "3")}, 1, ""},
    {"red 3 on a W named blue, though a 3 was played before it",
     code('X', "W"),
     "B",
     {code('R', "3")},
     1,
     kWrongCard},
    {"green D2 on a WD4 named green", code('X', "WD4"), "G", {code('G', "D2")}, 1, ""},
    {"a number card while no colour was named",
     code('X', "W"),
     "",
     {code('B', "3")},
     1,
     kWrongCard},
    {"red 7 on green 7", code('G', "7"), "", {code('R', "7")}, 1, ""},
    {"red D2 on blue D2", code('B', "D2"), "", {code('R', "D2")}, 1, ""},
    {"green R on green 4", code('G', "4"), "", {code('G', "R")}, 1, ""},
    {"red S on blue S", code('B', "S"), "", {code('R', "S")}, 1, ""},
    {"red S on blue R", code('B', "R"), "", {code('R', "S")}, 1, kWrongCard},
    {"red 7 on green 8", code('G', "8"), "", {code('Y', "1"), code('R', "7")}, 2, kWrongCard},
    {"a stale colour name is ignored on a number card",
     code('G', "8"),
     "R",
     {code('R', "7")},
     1,
     kWrongCard},
};

TEST(PlaySelectedCard, JudgesByColourValueAndTheWildRules) {
  for (const auto& tc : kJudgeCases) {
    SCOPED_TRACE(tc.what);
    TestGame g;
    setHand(g, tc.hand);
    g.state.hand.table.cardInPlay = tc.inPlay;
    g.state.hand.table.namedColour = testing::colourNamed(tc.wildColor);
    // Row 22 holds older text past column 50, which the refusal must leave alone.
    g.con.setCursor(22, 1);
    g.con.putText(std::string(60, 'x'));
    g.con.setCursor(9, 12);
    const Hand handBefore = g.state.hand.table.player.cards;
    const Screen before = g.con.screen();

    const Verdict verdict =
        playSelectedCard(g.con, TableView(g.state.hand.table, Side::Player), tc.slot);

    EXPECT_EQ(g.state.hand.table.player.cards, handBefore);
    EXPECT_EQ(g.state.hand.table.player.count, static_cast<int>(tc.hand.size()));
    EXPECT_EQ(g.state.hand.table.cardInPlay, tc.inPlay);
    EXPECT_EQ(g.state.hand.table.namedColour, testing::colourNamed(tc.wildColor));
    EXPECT_EQ(g.con.cursorRow(), 9);
    EXPECT_EQ(g.con.cursorColumn(), 12);
    if (tc.refusal.empty()) {
      EXPECT_EQ(verdict, Verdict::Accepted);
      EXPECT_TRUE(g.backend.log().empty()) << "an accepted card makes no sound and no pause";
      EXPECT_EQ(g.con.screen(), before);
      continue;
    }
    EXPECT_EQ(verdict, tc.refusal == kWrongCard ? Verdict::WrongCard : Verdict::MustPlayColour);
    const auto tones = g.logOf(LogEntry::Kind::Tone);
    ASSERT_EQ(tones.size(), 1u) << "the beep sounds with sound mode off";
    EXPECT_EQ(tones[0].freqHz, 440);
    EXPECT_EQ(tones[0].ticks, 1);
    ASSERT_EQ(g.timeline(), std::vector<std::string>{"W2.5"});
    const Screen shown = g.logOf(LogEntry::Kind::Wait)[0].frame;
    const int n = static_cast<int>(tc.refusal.size());
    EXPECT_EQ(shown.textAt(22, 1, n), tc.refusal);
    for (int c = 1; c <= n; ++c) {
      EXPECT_EQ(shown.at(22, c).fg, 14) << "column " << c;
      EXPECT_EQ(shown.at(22, c).bg, 0) << "column " << c;
    }
    EXPECT_EQ(shown.textAt(22, n + 1, 60 - n), std::string(60 - n, 'x'));
    EXPECT_EQ(g.text(22, 1, 50), std::string(50, ' '));
    EXPECT_EQ(g.text(22, 51, 10), std::string(10, 'x')) << "exactly 50 blanks";
  }
}

}  // namespace
}  // namespace telva
