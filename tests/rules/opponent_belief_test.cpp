// What the strong computer believes the opponent holds: hands that could be the opponent's, read
// from the record alone, and nearer the truth than a guess from the cards it has not seen.

#include "rules/opponent_belief.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "rules/classic.hpp"
#include "rules/hand_loop.hpp"
#include "rules/random_player.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::give;

// Positions of seeded hands where the computer is about to move, its opponent playing `player`.
std::vector<HandState> positions(Player& player, int wanted, int fewestMoves) {
  std::vector<HandState> found;
  ClassicStrategy computer;
  Dealer dealer(71);
  while (static_cast<int>(found.size()) < wanted) {
    Table table;
    dealer.deal(table);
    playHand(table, player, computer, [&](const HandState& before, const Action&) {
      if (before.phase() == Phase::Move && before.toMove() == Side::Computer &&
          static_cast<int>(before.seen().size()) >= fewestMoves &&
          static_cast<int>(found.size()) < wanted)
        found.push_back(before);
    });
  }
  return found;
}

int heldOf(const HandIndex& believed, const HandCards& real) {
  int n = 0;
  for (std::uint64_t left = believed.all; left != 0; left &= left - 1)
    for (int i = 1; i <= real.count; ++i)
      if (real.cards[i] == believed.cards[std::countr_zero(left)]) {
        ++n;
        break;
      }
  return n;
}

bool holds(const HandCards& hand, int card) {
  for (int i = 1; i <= hand.count; ++i)
    if (hand.cards[i] == card) return true;
  return false;
}

bool renewed(const HandState& h) {
  for (const SeenMove& m : h.seen())
    if (m.kind == SeenMove::Kind::Renewed) return true;
  return false;
}

// Every believed hand is one the opponent could hold: its size, and none of the cards the computer
// holds or has seen played; and the cards the hand leaves unseen are exactly the rest.
TEST(OpponentBelief, EveryHandBelievedCouldBeTheOpponentsAndLeavesTheRestUnseen) {
  ClassicStrategy classic;
  int checked = 0;
  for (const HandState& h : positions(classic, 60, 4)) {
    const TableView view(h);
    OpponentBelief belief;
    std::uint64_t seed = 5;
    belief.follow(view, seed);
    if (renewed(h)) {
      EXPECT_FALSE(belief.usable()) << "cards come again once the deck has come round";
      continue;
    }
    ASSERT_TRUE(belief.usable());
    ++checked;
    std::uint64_t random = 3;
    for (int k = 0; k < 20; ++k) {
      const OpponentBelief::Hand& b = belief.pick(random);
      ASSERT_EQ(b.cards.count(), view.opponentCount());
      CardSet cards;
      for (std::uint64_t left = b.cards.all; left != 0; left &= left - 1) {
        const int card = b.cards.cards[std::countr_zero(left)];
        EXPECT_FALSE(cards.has(card)) << "a card held twice";
        cards.add(card);
      }
      for (int c = 1; c <= kDeckSize; ++c) {
        // The card turned up at the deal is not among those played.
        const bool seenByComputer = view.played().times[c] > 0 || c == view.cardInPlay() ||
                                    c == h.seen().front().inPlay || holds(view.hand(), c);
        EXPECT_FALSE(seenByComputer && cards.has(c)) << c;
        EXPECT_EQ(b.unseen.has(c), !seenByComputer && !cards.has(c)) << c;
      }
    }
  }
  EXPECT_GT(checked, 40);
}

// Read through the record, the believed hands hold far more of the opponent's real cards than
// hands drawn at random from the unseen cards would, whether the opponent plays the classic order
// or now and then a card at random.
TEST(OpponentBelief, TheRecordBringsTheBelievedHandsNearerTheOpponentsRealCards) {
  ClassicStrategy classic;
  NoisyStrategy noisy(std::make_unique<ClassicStrategy>(), 0.3, 17);
  for (Player* player : {static_cast<Player*>(&classic), static_cast<Player*>(&noisy)}) {
    SCOPED_TRACE(player == &classic ? "classic" : "noisy");
    double believed = 0;
    double guessed = 0;
    for (const HandState& h : positions(*player, 150, 12)) {
      const TableView view(h);
      OpponentBelief belief;
      std::uint64_t seed = 8;
      if (!belief.follow(view, seed)) continue;
      std::uint64_t random = 4;
      const int real = h.table.player.count;
      for (int k = 0; k < 10; ++k) {
        const OpponentBelief::Hand& b = belief.pick(random);
        believed += heldOf(b.cards, h.table.player);
        // By chance, a hand of `real` cards drawn from the unseen ones and the hand's own.
        guessed += static_cast<double>(real) * real / (b.unseen.count() + real);
      }
    }
    EXPECT_GT(believed, 1.3 * guessed) << believed << " against " << guessed;
  }
}

// Followed move by move through a hand, the belief stays one the opponent could hold at every
// move; at the next hand's first move it starts afresh, exactly as a belief that never saw the
// hand before would.
TEST(OpponentBelief, FollowedThroughAHandItKeepsUpAndTheNextHandStartsItAfresh) {
  ClassicStrategy classic;
  const std::vector<HandState> all = positions(classic, 80, 1);
  OpponentBelief followed;
  std::uint64_t random = 21;
  int newHands = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const TableView view(all[i]);
    const bool fresh = i > 0 && all[i].seen().size() < all[i - 1].seen().size();
    if (fresh) {
      ++newHands;
      OpponentBelief never;
      std::uint64_t same = random;
      std::uint64_t a = 7;
      std::uint64_t b = 7;
      const bool ok = never.follow(view, same);
      ASSERT_EQ(followed.follow(view, random), ok);
      if (!ok) continue;
      for (int k = 0; k < 30; ++k)
        ASSERT_EQ(followed.pick(a).cards.cards, never.pick(b).cards.cards)
            << "the last hand's belief carried into this one";
      continue;
    }
    if (!followed.follow(view, random)) {
      EXPECT_TRUE(renewed(all[i]));
      continue;
    }
    std::uint64_t r = 2;
    for (int k = 0; k < 10; ++k) ASSERT_EQ(followed.pick(r).cards.count(), view.opponentCount());
  }
  EXPECT_GE(newHands, 3);
}

TEST(OpponentBelief, ABareTableHasNoRecordToBelieveFrom) {
  Table t;
  Dealer(4).deal(t);
  OpponentBelief belief;
  std::uint64_t random = 1;
  EXPECT_FALSE(belief.follow(TableView(t, Side::Computer), random));
}

}  // namespace
}  // namespace telva
