// The computers' state as text for a saved run: written and read back whole at any moment of a
// hand, the strong computer given it back decides as the one it was read from, and a line that
// is not such a state is refused without changing anything.

#include "rules/computer_state.hpp"

#include <gtest/gtest.h>

#include "rules/classic.hpp"
#include "rules/hand_loop.hpp"

namespace telva {
namespace {

// The strong computer, copied through its text every few decisions: the copy must decide as it
// does and end in the same state.
class CopiedThroughText final : public Player {
 public:
  std::string_view name() const override { return "strong, copied"; }
  Decision choose(const TableView& view) override {
    if (++decisions % 3 != 0) return strong.choose(view);
    const std::string text = formatStrongState(strong.state());
    StrongStrategy copy(99);
    StrongState read = copy.state();
    EXPECT_TRUE(readStrongState(text, read)) << text.substr(0, 80);
    EXPECT_EQ(read, strong.state());
    EXPECT_EQ(formatStrongState(read), text) << "written again, the same line";
    copy.restore(read);
    const Decision mine = strong.choose(view);
    EXPECT_EQ(copy.choose(view), mine);
    EXPECT_EQ(copy.state(), strong.state());
    ++copied;
    largest = std::max(largest, text.size());
    return mine;
  }
  StrongStrategy strong{StrongStrategy::seedForRun(7)};
  int decisions = 0, copied = 0;
  std::size_t largest = 0;
};

TEST(ComputerState, TheStrongComputersStateReadBackDecidesAsTheOriginal) {
  CopiedThroughText player;
  ClassicStrategy classic;
  Dealer dealer(7);
  for (int hand = 0; hand < 6; ++hand) {
    Table table;
    dealer.deal(table);
    playHand(table, classic, player);
  }
  EXPECT_GT(player.copied, 20);
  std::cout << "[ state    ] " << player.copied << " states copied, the largest "
            << player.largest << " bytes\n";
}

TEST(ComputerState, ALineThatIsNoStateIsRefusedAndChangesNothing) {
  StrongStrategy strong(5);
  ClassicStrategy classic;
  Table table;
  Dealer(5).deal(table);
  playHand(table, classic, strong, {}, 12);  // a belief under way
  const std::string good = formatStrongState(strong.state());
  ASSERT_TRUE([&] {
    StrongState s;
    return readStrongState(good, s);
  }());
  // The tag and the random source, then what it learnt of the opponent: no moves and 21 fits.
  std::string start = "strong2,1";
  for (int i = 0; i < 22; ++i) start += ",0";
  start += ',';
  StrongState empty;
  ASSERT_TRUE(readStrongState(start + "0,0,0,0,0,0,0,0", empty))
      << "a belief of no hands: the cases below differ from it in one thing each";
  const std::string cases[] = {
      "",
      "strong1",
      "strong3" + good.substr(7),
      good.substr(0, good.size() / 2),
      good + ",0",
      good + ",",
      "," + good,
      "strong2,zz" + good.substr(good.find(',', 8)),
      // After the random source: the habits (the moves read and 21 fits), the side, usable, moves
      // read, the digest, the belief's own random source, the known cards' two words of bits,
      // then the hands.
      start + "0,0,0,0,0,1,0,0",             // a card set holding the no-card 0
      start + "0,0,0,0,0,0,200000000000,0",  // card 109
      start + "2,0,0,0,0,0,0,0",             // a side that is neither
      start + "0,0,0,0,0,0,0,1,2,1,5",       // a hand cut short
      start + "0,0,0,0,0,0,0,1,1,2,5,0,0,0,0",  // a place past the next one in use
      start + "0,0,0,0,0,0,0,ffffffff",      // hands beyond reason
  };
  for (const std::string& text : cases) {
    StrongState into = strong.state();
    EXPECT_FALSE(readStrongState(text, into)) << '"' << text.substr(0, 60) << '"';
    EXPECT_EQ(into, strong.state()) << "unchanged";
  }
}

}  // namespace
}  // namespace telva
