// The players the others are measured against: legal in every move, the random one picking among
// every card the rules accept, the noisy one its base player when it is never noisy.

#include "rules/random_player.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "rules/classic.hpp"
#include "rules/first_legal.hpp"
#include "rules/hand_loop.hpp"
#include "rules/strong.hpp"
#include "support/card_ledger.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::CardLedger;
using testing::code;
using testing::give;
using testing::playFollowed;

// Each hand is followed through a fresh ledger, which then checks how it ended against the final
// table and the result. The opponents include strategies that choose by their own rules, so the
// players under test meet varied positions.
TEST(RandomPlayers, EveryMoveOfManyHandsIsLegalAndEveryHandEnds) {
  RandomStrategy random(5);
  NoisyStrategy noisy(std::make_unique<ClassicStrategy>(), 0.3, 6);
  NoisyStrategy alwaysNoisy(std::make_unique<FirstLegalStrategy>(), 1.0, 7);
  ClassicStrategy classic;
  StrongStrategy strong(8);
  RandomStrategy other(9);
  HumanLikeStrategy human(10);
  Player* players[] = {&random, &noisy, &alwaysNoisy, &human};
  Player* opponents[] = {&classic, &strong, &other};
  Dealer dealer(31);
  for (int hand = 0; hand < 120; ++hand) {
    Table table;
    dealer.deal(table);
    CardLedger ledger;
    // The two indices step at different rates, so every player meets every opponent within 36
    // hands. In hand 7, 7 % 4 picks the human-like player and (7 / 3) % 3 the second random one; 7
    // is odd, so the opponent takes the first seat.
    Player& mine = *players[hand % 4];
    Player& opponent = *opponents[(hand / 3) % 3];
    const HandResult r = hand % 2 == 0 ? playFollowed(table, mine, opponent, ledger)
                                       : playFollowed(table, opponent, mine, ledger);
    SCOPED_TRACE("hand " + std::to_string(hand) + ", " + std::string(mine.name()) + " against " +
                 std::string(opponent.name()));
    ledger.expectHandEnded(table, r);
    // A fatal failure inside a helper returns only from that helper; without this the loop would
    // go on to further hands.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RandomPlayers, RandomPlaysEveryAcceptedCardInTurnAndNeverARefusedOne) {
  Table t;
  Dealer(11).deal(t);
  // On a blue 5: the blue 1, the green 5 and the wild card follow; the red 7 and yellow 2 do not.
  give(t.player, {code('B', "1"), code('R', "7"), code('G', "5"), code('Y', "2"), code('W', "W")});
  t.cardInPlay = code('B', "5");
  t.namedColour.reset();
  const TableView view(t, Side::Player);
  RandomStrategy random(3);
  std::set<int> played;
  std::set<Colour> colours;
  // Enough choices for each card and colour to turn up: were the three cards equally likely, the
  // wild card would come about 100 times, some 25 for each colour.
  for (int i = 0; i < 300; ++i) {
    const Decision d = random.choose(view);
    ASSERT_TRUE(d.has_value());
    // Reading the decision is sound only after the check above, and the slot only after the null
    // check below.
    const Play* p = std::get_if<Play>(&*d);
    ASSERT_NE(p, nullptr) << "a draw with cards to play";
    ASSERT_EQ(view.verdict(p->slot), Verdict::Accepted) << "slot " << p->slot;
    EXPECT_EQ(p->colour.has_value(), p->slot == 5) << "a colour with the wild card only";
    if (p->colour) colours.insert(*p->colour);
    played.insert(p->slot);
  }
  // Slots count from 1 in the order given: blue 1, green 5 and the wild card.
  EXPECT_EQ(played, (std::set<int>{1, 3, 5}));
  EXPECT_EQ(colours.size(), 4u) << "every colour for the wild card, over many choices";

  // With nothing to follow it draws, and once it has drawn, passes.
  give(t.player, {code('R', "7"), code('Y', "2")});
  // Only the hand was replaced; the blue 5 is still in play.
  EXPECT_EQ(random.choose(TableView(t, Side::Player)), Decision(Draw{}));
  EXPECT_EQ(random.choose(TableView(t, Side::Player, TurnDraw::Took)), Decision(Pass{}));
}

TEST(RandomPlayers, NeverNoisyIsItsBasePlayerMoveForMove) {
  Dealer dealer(41);
  for (int hand = 0; hand < 20; ++hand) {
    Table dealt;
    dealer.deal(dealt);
    std::vector<Action> plain;
    std::vector<Action> quiet;
    // Playing changes the table, so each run gets its own copy of the deal.
    Table a = dealt;
    Table b = dealt;
    ClassicStrategy classic;
    FirstLegalStrategy first;
    NoisyStrategy noisy(std::make_unique<ClassicStrategy>(), 0.0, 1);
    FirstLegalStrategy first2;
    // The callback records both sides' moves, so a reply that differs shows up too.
    const HandResult ra =
        playHand(a, classic, first, [&](const HandState&, const Action& x) { plain.push_back(x); });
    const HandResult rb =
        playHand(b, noisy, first2, [&](const HandState&, const Action& x) { quiet.push_back(x); });
    EXPECT_EQ(plain, quiet) << "hand " << hand;
    EXPECT_EQ(ra.winner, rb.winner);
    EXPECT_EQ(ra.points, rb.points);
  }
  EXPECT_EQ(NoisyStrategy(std::make_unique<ClassicStrategy>(), 0.3, 1).name(), "noisy-classic");
}

}  // namespace
}  // namespace telva
