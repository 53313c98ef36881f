#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/human_player.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"
#include "support/judge_cases.hpp"

namespace telva {
namespace {

using testing::TestGame;

// At 44 characters the longest of the refusals, so the 50 blanks that follow cover each of them.
const std::string kWrongCard = "Can't play that card:  Wrong color or value.";

// What the player is told when the rules refuse the case's card.
std::string refusalOf(const testing::JudgeCase& c) {
  if (c.verdict == Verdict::WrongCard) return kWrongCard;
  return std::string("You must play your ") + c.mustPlay + " cards first.";
}

// The judge's table (tests/rules/judge_test.cpp) at the player's prompt: an accepted card changes
// nothing yet, a refused one is told on the refusal row with a beep.
TEST(PlaySelectedCard, RefusesWhatTheJudgeRefusesAndSaysWhy) {
  for (const testing::JudgeCase& tc : testing::judgeCases()) {
    SCOPED_TRACE(tc.what);
    TestGame g;
    g.state.hand.table = testing::judgeTable(tc, Side::Player);
    // The refusal row holds older text past column 50, which the refusal must leave alone.
    g.con.setCursor(kRefusalRow, 1);
    g.con.putText(std::string(60, 'x'));
    g.con.setCursor(9, 12);
    const Hand handBefore = g.state.hand.table.player.cards;
    const Screen before = g.con.screen();

    const Verdict verdict =
        playSelectedCard(g.con, TableView(g.state.hand.table, Side::Player), tc.slot);

    EXPECT_EQ(g.state.hand.table.player.cards, handBefore);
    EXPECT_EQ(g.state.hand.table.player.count, static_cast<int>(tc.hand.size()));
    EXPECT_EQ(g.state.hand.table.cardInPlay, tc.inPlay);
    EXPECT_EQ(g.state.hand.table.namedColour, testing::colourNamed(tc.wildColour));
    EXPECT_EQ(g.con.cursorRow(), 9);
    EXPECT_EQ(g.con.cursorColumn(), 12);
    EXPECT_EQ(verdict, tc.verdict);
    if (tc.verdict == Verdict::Accepted) {
      EXPECT_TRUE(g.backend.log().empty()) << "an accepted card makes no sound and no pause";
      EXPECT_EQ(g.con.screen(), before);
      continue;
    }
    const auto tones = g.logOf(LogEntry::Kind::Tone);
    ASSERT_EQ(tones.size(), 1u) << "the beep sounds with sound mode off";
    EXPECT_EQ(tones[0].freqHz, tone::kWarningHz);
    EXPECT_EQ(tones[0].ticks, tone::kTicks);
    ASSERT_EQ(g.timeline(), std::vector<std::string>{"W2.5"});
    const Screen shown = g.logOf(LogEntry::Kind::Wait)[0].frame;
    const std::string refusal = refusalOf(tc);
    const int n = static_cast<int>(refusal.size());
    EXPECT_EQ(shown.textAt(kRefusalRow, 1, n), refusal);
    for (int c = 1; c <= n; ++c) {
      EXPECT_EQ(shown.at(kRefusalRow, c).fg, color::kYellow) << "column " << c;
      EXPECT_EQ(shown.at(kRefusalRow, c).bg, color::kBlack) << "column " << c;
    }
    EXPECT_EQ(shown.textAt(kRefusalRow, n + 1, 60 - n), std::string(60 - n, 'x'));
    EXPECT_EQ(g.text(kRefusalRow, 1, 50), std::string(50, ' '));
    EXPECT_EQ(g.text(kRefusalRow, 51, 10), std::string(10, 'x')) << "exactly 50 blanks";
  }
}

}  // namespace
}  // namespace telva
