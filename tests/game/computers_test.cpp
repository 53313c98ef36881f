// The run's computer as a saved run keeps it: its state written as a line and read back into a
// computer of the same kind plays on as the first would have; another kind's line is refused.

#include "game/computers.hpp"

#include <gtest/gtest.h>

#include "rules/classic.hpp"
#include "rules/hand_loop.hpp"

namespace telva {
namespace {

// Plays `hands` hands of the computer against classic from seed 3; the actions it took.
std::vector<Action> playedBy(RunComputer& computer, int hands, int fromHand = 0) {
  std::vector<Action> taken;
  ClassicStrategy classic;
  Dealer dealer(3);
  for (int h = 0; h < fromHand + hands; ++h) {
    Table table;
    dealer.deal(table);
    if (h < fromHand) continue;
    playHand(table, classic, computer.player(), [&](const HandState& before, const Action& a) {
      if (before.toMove() == Side::Computer) taken.push_back(a);
    });
  }
  return taken;
}

TEST(RunComputer, ItsStateReadBackPlaysOnAsTheFirstWouldHave) {
  for (ComputerPlay play : {ComputerPlay::Classic, ComputerPlay::Easy, ComputerPlay::Strong}) {
    SCOPED_TRACE(std::string(computerName(play)));
    RunComputer first(play);
    first.seed(11);
    playedBy(first, 2);
    const std::string saved = first.stateText();
    RunComputer again(play);
    again.seed(12345);  // another run's: all of it is replaced
    ASSERT_TRUE(again.restoreState(saved));
    EXPECT_EQ(again.stateText(), saved);
    EXPECT_EQ(playedBy(again, 2, 2), playedBy(first, 2, 2));
  }
}

TEST(RunComputer, AnotherKindsOrADamagedLineIsRefusedAndChangesNothing) {
  RunComputer strong(ComputerPlay::Strong), easy(ComputerPlay::Easy),
      classic(ComputerPlay::Classic);
  strong.seed(1);
  easy.seed(1);
  const std::string texts[] = {strong.stateText(), easy.stateText(), classic.stateText()};
  RunComputer* computers[] = {&strong, &easy, &classic};
  for (int c = 0; c < 3; ++c) {
    const std::string before = computers[c]->stateText();
    for (int t = 0; t < 3; ++t) {
      if (t == c) continue;
      EXPECT_FALSE(computers[c]->restoreState(texts[t])) << c << " given " << t;
    }
    for (const std::string& bad : {std::string(), before + "x", before.substr(0, before.size() - 1) + "g",
                                  std::string("easy1,"), std::string("easy1,-1")}) {
      if (bad == before) continue;
      EXPECT_FALSE(computers[c]->restoreState(bad)) << c << " given \"" << bad.substr(0, 40) << '"';
    }
    EXPECT_EQ(computers[c]->stateText(), before);
  }
}

}  // namespace
}  // namespace telva
