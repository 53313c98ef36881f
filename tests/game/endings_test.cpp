/*
 * Checks the two ways a run is ended here, a normal close and a crash, by drawing on a scripted
 * game's console, calling the ending and comparing both the returned outcome and the screen left
 * behind. The cursor's place beforehand matters, since the crash report goes on the line below it.
 */
#include "game/endings.hpp"

#include <gtest/gtest.h>

#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::TestGame;

TEST(CloseProgram, ClearsTheScreenAndLeavesTheCursorOnRowTwo) {
  TestGame g;
  g.con.setCursor(10, 10);
  g.con.putText("board");
  const RunOutcome end = closeProgram(g.con);
  EXPECT_EQ(end.kind, RunOutcome::Kind::Closed);
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(end.message.empty());
  EXPECT_EQ(g.row(10), std::string(80, ' '));
  EXPECT_EQ(g.con.cursorRow(), 2);
  EXPECT_EQ(g.con.cursorColumn(), 1);
}

TEST(ReportCrash, WritesTheReportOnTheNextLineAndFailsTheRun) {
  TestGame g;
  // These 12 characters lie where the 54-column report will land, so the full-row comparison fails
  // if any of them survive.
  g.con.setCursor(21, 1);
  g.con.putText("board row 21");
  g.con.setCursor(19, 68);
  g.con.putText("card");
  // Set to differ from the light grey on black expected below, so a report written in the current
  // colours would fail.
  g.con.setColor(14, 1);
  g.con.setCursor(20, 5);
  const RunOutcome end = reportCrash(g.con, 5);
  EXPECT_EQ(end.kind, RunOutcome::Kind::Crashed);
  EXPECT_EQ(end.status, 1) << "a crash is never reported as success";
  EXPECT_EQ(end.faultCode, 5);
  EXPECT_EQ(end.message, "     Error number 5 caused this program to crash.     ")
      << "standard error gets the board's report line";
  const std::string report = "     Error number 5 caused this program to crash.     ";
  EXPECT_EQ(g.text(21, 1, 80), report + std::string(80 - report.size(), ' '));
  for (int c = 1; c <= static_cast<int>(report.size()); ++c) {
    EXPECT_EQ(g.cell(21, c).fg, color::kLightGrey);
    EXPECT_EQ(g.cell(21, c).bg, color::kBlack);
  }
  EXPECT_EQ(g.text(19, 68, 4), "card") << "the rest of the board stays";
  EXPECT_EQ(g.con.screen().scrollCount(), 0);
}

TEST(ReportCrash, OnTheLastRowTheScreenScrollsUp) {
  TestGame g;
  g.con.setCursor(1, 1);
  g.con.putText("top");
  // From row 25 the first scroll lifts "bottom" to 24 and the report takes 25; the second leaves
  // them on 23 and 24.
  g.con.setCursor(25, 1);
  g.con.putText("bottom");
  EXPECT_EQ(reportCrash(g.con, 7).status, 1);
  EXPECT_EQ(g.con.screen().scrollCount(), 2) << "one line for the report, one for its line end";
  EXPECT_EQ(g.text(23, 1, 6), "bottom");
  EXPECT_EQ(g.text(24, 1, 54), "     Error number 7 caused this program to crash.     ");
}

}  // namespace
}  // namespace telva
