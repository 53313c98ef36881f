// What the strong computer believes the opponent holds: hands that could be the opponent's, read
// from the record alone, and nearer the truth than a guess from the cards it has not seen.

#include "rules/opponent_belief.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "rules/classic.hpp"
#include "rules/hand_loop.hpp"
#include "rules/random_player.hpp"
#include "rules/strong.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::give;

// Positions of seeded hands where the computer, playing the classic order, is about to move.
std::vector<HandState> positions(Player& player, int wanted, int fewestMoves) {
  ClassicStrategy computer;
  return testing::computerTurns(player, computer, 71, wanted, fewestMoves);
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

// Every hand believed is one the opponent could hold: its size, no card twice, none of the cards
// the computer holds or has seen played; and the cards it leaves unseen are exactly the rest.
void expectCouldBeTheOpponents(const HandState& h, const OpponentBelief& belief) {
  const TableView view(h);
  for (const OpponentBelief::Hand& b : belief.hands()) {
    ASSERT_EQ(b.cards.count(), view.opponentCount());
    CardSet cards;
    for (std::uint64_t left = b.cards.all; left != 0; left &= left - 1) {
      const int card = b.cards.cards[std::countr_zero(left)];
      ASSERT_FALSE(cards.has(card)) << "a card held twice";
      cards.add(card);
    }
    for (int c = 1; c <= kDeckSize; ++c) {
      // The card turned up at the deal is not among those played.
      const bool seenByComputer = view.played().times[c] > 0 || c == view.cardInPlay() ||
                                  c == h.seen().front().inPlay || holds(view.hand(), c);
      ASSERT_FALSE(seenByComputer && cards.has(c)) << c;
      ASSERT_EQ(b.unseen.has(c), !seenByComputer && !cards.has(c)) << c;
    }
  }
}

// Followed move by move through many hands, against players who play the classic order, now and
// then any card, or draw and pass while they hold cards that follow (the strong computer), the
// belief could be the opponent's at every move; once the deck has come round it believes nothing.
TEST(OpponentBelief, FollowedMoveByMoveEveryHandBelievedCouldBeTheOpponents) {
  ClassicStrategy classic;
  NoisyStrategy noisy(std::make_unique<ClassicStrategy>(), 0.3, 17);
  StrongStrategy strong(5);
  for (Player* player : {static_cast<Player*>(&classic), static_cast<Player*>(&noisy),
                         static_cast<Player*>(&strong)}) {
    SCOPED_TRACE(player->name());
    OpponentBelief followed;
    std::uint64_t random = 21;
    int checked = 0;
    for (const HandState& h : positions(*player, player == &strong ? 60 : 150, 1)) {
      const bool usable = followed.follow(TableView(h), random);
      if (renewed(h)) {
        EXPECT_FALSE(usable) << "cards come again once the deck has come round";
        continue;
      }
      ASSERT_TRUE(usable);
      ++checked;
      expectCouldBeTheOpponents(h, followed);
    }
    EXPECT_GT(checked, 40);
  }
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

// A record that does not go on from the one it read is another hand's, shorter or longer: the
// belief starts afresh, exactly as one that never saw the other hand would. (Only the habits
// learnt of the opponent go on from hand to hand, below: here they are not learnt.)
TEST(OpponentBelief, AnotherHandsRecordStartsItAfreshWhateverItsLength) {
  ClassicStrategy classic;
  const std::vector<HandState> all = positions(classic, 200, 1);
  int shorter = 0;
  int longer = 0;
  for (std::size_t i = 1; i < all.size(); ++i) {
    if (all[i].seen().size() > all[i - 1].seen().size()) continue;
    // all[i] starts a new hand; all[i - 1] is the last hand's. Read one of the last hand's
    // positions, then one of the new hand's.
    for (std::size_t earlier = i - 1; earlier > 0 && earlier + 6 > i; --earlier) {
      for (std::size_t later = i; later < all.size() && later < i + 6; ++later) {
        if (later > i && all[later].seen().size() <= all[later - 1].seen().size()) break;
        BeliefSettings fixed;
        fixed.learn = false;
        OpponentBelief followed(fixed);
        std::uint64_t random = 21;
        followed.follow(TableView(all[earlier]), random);
        OpponentBelief never(fixed);
        std::uint64_t same = random;
        const bool ok = never.follow(TableView(all[later]), same);
        ASSERT_EQ(followed.follow(TableView(all[later]), random), ok);
        if (!ok) continue;
        (all[later].seen().size() >= all[earlier].seen().size() ? longer : shorter) += 1;
        ASSERT_EQ(followed.hands().size(), never.hands().size());
        for (std::size_t k = 0; k < never.hands().size(); ++k)
          ASSERT_EQ(followed.hands()[k].cards.cards, never.hands()[k].cards.cards)
              << "the other hand's belief carried into this one";
      }
      if (all[earlier - 1].seen().size() >= all[earlier].seen().size()) break;
    }
  }
  EXPECT_GE(shorter, 10);
  EXPECT_GE(longer, 10) << "a new hand's record as long as the last one's, or longer";
}

// The opponent played a Wild Draw Four on a red card: it held no red then, and has drawn nothing
// since, so no hand it may hold has a red card.
TEST(OpponentBelief, AWildDrawFourTellsItHeldNoneOfTheColour) {
  Table t;
  Dealer(9).deal(t);
  give(t.player, {code('Y', "2"), code('X', "WD4"), code('B', "1"), code('B', "3"), code('G', "4"),
                  code('Y', "6"), code('G', "7")});
  t.cardInPlay = code('R', "5");
  HandState h(t, Side::Player);
  h.apply(Play{2, Colour::Blue});
  for (int card = 0; card < 4; ++card) h.apply(Draw{});  // the computer's penalty
  h.apply(Play{2, std::nullopt});                        // the player moves again: blue 1
  ASSERT_EQ(h.toMove(), Side::Computer);
  OpponentBelief belief;
  std::uint64_t random = 6;
  ASSERT_TRUE(belief.follow(TableView(h), random));
  int weighed = 0;
  for (const OpponentBelief::Hand& b : belief.hands()) {
    if (b.weight <= 0) continue;
    ++weighed;
    EXPECT_EQ(b.cards.colour[static_cast<int>(Colour::Red)], 0U);
  }
  EXPECT_GT(weighed, 0);
}

TEST(OpponentBelief, ABareTableHasNoRecordToBelieveFrom) {
  Table t;
  Dealer(4).deal(t);
  OpponentBelief belief;
  std::uint64_t random = 1;
  EXPECT_FALSE(belief.follow(TableView(t, Side::Computer), random));
}

// Over a run of hands against one opponent it learns how that opponent plays: against the
// classic order the share of moves taken to leave it stays about the 1 in 10 it starts from (the
// hands believed are never sure, so a classic move now and then looks like another); against a
// random player it rises far above it, and so does the share of colours named otherwise; a
// strong computer that does not learn keeps the rates it was given.
TEST(OpponentBelief, OverARunItLearnsHowOftenTheOpponentLeavesTheClassicOrder) {
  ClassicStrategy classic;
  RandomStrategy random(4);
  struct Case {
    Player* opponent;
    bool learn;
    double least;
    double most;
  };
  const Case cases[] = {{&classic, true, 0.0, 0.15},
                        {&random, true, 0.3, 1.0},
                        {&random, false, 0.1, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opponent->name()) + (c.learn ? "" : ", not learning"));
    StrongSettings settings;
    settings.samples = 64;
    settings.belief.learn = c.learn;
    StrongStrategy strong(6, settings);
    Dealer dealer(12);
    for (int hand = 0; hand < 12; ++hand) {
      Table table;
      dealer.deal(table);
      if (hand % 2 == 0) {
        playHand(table, strong, *c.opponent);
      } else {
        playHand(table, *c.opponent, strong);
      }
    }
    const StrongState state = strong.state();
    const OpponentHabits& habits = state.belief.habits();
    EXPECT_GT(habits.moves, 60);
    const double noise = habits.noise(settings.belief);
    EXPECT_GE(noise, c.least);
    EXPECT_LE(noise, c.most);
    if (c.opponent == &random && c.learn) {
      EXPECT_GT(habits.colourNoise(settings.belief), 0.4);
    }
  }
}

}  // namespace
}  // namespace telva
