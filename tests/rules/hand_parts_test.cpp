// A hand taken apart and put together again: every hand play reaches comes back exactly and
// plays on as it would have; parts no play makes are refused, each with its reason.

#include <gtest/gtest.h>

#include <string>

#include "rules/deck.hpp"
#include "rules/hand.hpp"
#include "support/game_fixture.hpp"
#include "support/play_alike.hpp"

namespace telva {
namespace {

using testing::code;

// A freshly dealt hand with the player to move. The seed settles the whole deal, so a failure can
// be replayed from the seed it reports.
HandState dealt(std::uint64_t seed) {
  UnitRandom random;
  random.seed(seed);
  Table t;
  dealGame(t, random);
  return HandState(t, Side::Player);
}

// Hands played at random, some by hoarders (full hands, the deck coming round): at every step
// the hand comes back from its parts and plays on the same to its end.
TEST(HandParts, EveryHandPlayReachesComesBackAndPlaysOnAlike) {
  // These count the places reached, so the test can tell at the end that the rare ones came up.
  // Only the steps that are checked add to them.
  int steps = 0, renewed = 0, full = 0, penalties = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    // Every third seed plays with the high hoarding value, 13 of the 40 hands.
    const double hoard = seed % 3 == 0 ? 0.95 : 0.2;
    HandState hand = dealt(seed);
    std::uint64_t choices = seed * 31;
    // The limit bounds a hand that does not end. Reaching it is no failure; the next seed simply
    // follows.
    for (int step = 0; step < 1500; ++step) {
      // Every other place of a long hand; every one that is not a plain move.
      if (step % 2 == 1 && hand.phase() == Phase::Move && !hand.over()) {
        // Odd steps in a plain move are played without a check. A hand that is over does not come
        // this way, so its final position is still taken apart below before the loop ends.
        hand.apply(testing::someAction(hand, choices, hoard));
        continue;
      }
      std::string problem;
      // A refusal comes back as an empty optional with its reason in problem, which the assertion
      // prints.
      const std::optional<HandState> back = HandState::fromParts(hand.parts(), problem);
      ASSERT_TRUE(back) << "seed " << seed << " step " << step << ": " << problem;
      ASSERT_EQ(back->parts(), hand.parts());
      // Equal parts show only what parts() carries, so at times both hands are also played on side
      // by side. 60 is even, so the odd-step shortcut never skips one of these. The answer is a
      // text, empty when the two agree, and a failure therefore prints the difference.
      if (step % 60 == 0) {
        ASSERT_EQ(testing::playOnAlike(hand, *back, seed + step, 400, hoard), "")
            << "seed " << seed << " step " << step;
      }
      ++steps;
      full += hand.drawn() == TurnDraw::HandFull;
      penalties += hand.phase() == Phase::Penalty;
      // A finished hand has no legal action to choose from, so the loop must stop before the next
      // apply().
      if (hand.over()) break;
      for (const Event& e : hand.apply(testing::someAction(hand, choices, hoard)))
        renewed += std::holds_alternative<DeckRenewed>(e);
    }
  }
  // The hard places were reached: the deck round again, a draw refused to a full hand.
  EXPECT_GT(renewed, 0);
  EXPECT_GT(full, 0);
  EXPECT_GT(penalties, 0);
  std::cout << "[ parts    ] " << steps << " positions came back (" << renewed
            << " renewals, " << full << " full-hand draws)\n";
}

// A hand some moves in, cards played and drawn, at the start of a move.
HandState underWay() {
  // Plays at least 12 actions and then goes on until a move begins, so it never stops halfway
  // through a penalty or a colour to name. Should the hand end first, it is returned finished, and
  // the caller has to check the phase.
  HandState h = dealt(5);
  std::uint64_t choices = 9;
  for (int i = 0; (i < 12 || h.phase() != Phase::Move) && !h.over(); ++i)
    h.apply(testing::someAction(h, choices, 0.3));
  return h;
}

// Starts from one sound hand and spoils it in one way per case. The reason is checked as well as
// the refusal, so a case cannot pass because some other rule turned it down.
TEST(HandParts, PartsNoPlayMakesAreRefusedWithTheirReason) {
  const HandState base = underWay();
  // The cases lean on these three facts. A draw, a penalty or a colour to name is out of place
  // only at a plain move on a card that is not wild, and the cases that alter the record need a
  // card already played.
  ASSERT_EQ(base.phase(), Phase::Move);
  ASSERT_FALSE(isWildCode(base.table.cardInPlay));
  ASSERT_GT(base.table.played.total, 0);
  struct Case {
    const char* what;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*change)(HandParts&);
    // A fragment of the expected reason, looked for anywhere in the text.
    const char* said;
  };
  const Case cases[] = {
      {"a code twice in the deck", [](HandParts& p) { p.table.deck[3] = p.table.deck[4]; },
       "its deck is not the game's"},
      {"no card in the deck", [](HandParts& p) { p.table.deck[3] = 0; },
       "its deck is not the game's"},
      {"a card no deck holds", [](HandParts& p) { p.table.deck[3] = kDeckSize + 1; },
       "its deck is not the game's"},
      {"the next draw off the deck", [](HandParts& p) { p.table.nextDeckIndex = 110; },
       "off the deck"},
      {"the next draw before the deal's", [](HandParts& p) { p.table.nextDeckIndex = 15; },
       "do not add up"},
      {"a card twice (109 cards)",
       [](HandParts& p) { p.table.player.cards[++p.table.player.count] = p.table.computer.cards[1]; },
       "do not add up"},
      {"a card missing (107)", [](HandParts& p) { p.table.player.cards[p.table.player.count--] = 0; },
       "do not add up"},
      {"a card swapped for another",
       [](HandParts& p) {
         // Moves to the next code and wraps round: 5 becomes 6, and 108 becomes 1. The code stays
         // valid and the number of cards stays right, so only the identity of the cards can give
         // it away.
         p.table.player.cards[1] = p.table.player.cards[1] % kDeckSize + 1;
       },
       "do not add up"},
      {"a hand of 29", [](HandParts& p) { p.table.player.count = kHandCapacity + 1; },
       "no card"},
      {"a card past the hand's end", [](HandParts& p) { p.table.player.cards[kHandCapacity] = 5; },
       "no card"},
      {"a negative count", [](HandParts& p) { p.table.computer.count = -1; }, "no card"},
      {"the card in play not played",
       [](HandParts& p) { p.table.cardInPlay = p.table.deck[kDeckSize]; }, "never played"},
      {"Wild named as a colour", [](HandParts& p) { p.table.namedColour = Colour::Wild; },
       "no colour"},
      {"played cards that do not add up", [](HandParts& p) { ++p.table.played.total; },
       "played do not add up"},
      {"a phase past the last", [](HandParts& p) { p.phase = static_cast<Phase>(9); },
       "phase cannot be"},
      {"a side past the two", [](HandParts& p) { p.toMove = static_cast<Side>(2); },
       "phase cannot be"},
      {"a draw held outside its phase", [](HandParts& p) { p.drawn = TurnDraw::Took; },
       "draw does not fit"},
      {"a penalty outside its phase", [](HandParts& p) { p.penaltyLeft = 2; },
       "penalty does not fit"},
      {"a penalty of three", [](HandParts& p) { p.penaltyCards = 3; }, "no card's"},
      {"a score mid-hand", [](HandParts& p) { p.points = 12; }, "score before"},
      {"a colour to name for no wild card", [](HandParts& p) { p.phase = Phase::ColourToName; },
       "no wild card"},
      {"a penalty for a card that gives none",
       [](HandParts& p) {
         // The phase and both counts are set together so that they agree with each other, which
         // leaves the card in play as the thing they contradict.
         p.phase = Phase::Penalty;
         p.penaltyLeft = p.penaltyCards = 2;
       },
       "not the card in play's"},
      {"over with cards in the winner's hand", [](HandParts& p) { p.phase = Phase::Over; },
       "winner still holds"},
      {"a record of a card never played",
       [](HandParts& p) {
         // Every played card in the record becomes the next code, wrapping at the deck's size. The
         // pointer c looks into m.event, so the new event is built in full from it before the
         // assignment replaces the old one.
         for (SeenMove& m : p.seen)
           if (const CardPlayed* c = m.as<CardPlayed>())
             m.event = CardPlayed{c->side, c->slot, static_cast<CardCode>(c->card % kDeckSize + 1)};
       },
       "record of the hand"},
      {"a record one move short", [](HandParts& p) { p.seen.erase(p.seen.begin()); },
       "record of the hand"},
      {"a record that names a colour for the other side",
       [](HandParts& p) {
         // Copying the last move gives the added one a believable side, phase and card in play.
         // Only the side inside its event is then wrong.
         p.seen.push_back(p.seen.back());
         p.seen.back().event = ColourNamed{opponentOf(p.seen.back().side), Colour::Red};
       },
       "record of the hand"},
      {"a record move of an event it never keeps",
       [](HandParts& p) { p.seen.back().event = DrawStarted{p.seen.back().side}; },
       "record of the hand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils its own copy, so the changes do not pile up.
    HandParts p = base.parts();
    c.change(p);
    std::string problem;
    EXPECT_FALSE(HandState::fromParts(p, problem));
    EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
  }
}

// The turn's own places, reached by play: a wild card's colour still to name, and a penalty
// under way, which comes back but not with more cards left to draw than it has.
TEST(HandParts, TheTurnsOwnPlacesComeBackAndTheirNeighboursDoNot) {
  HandState h = dealt(21);
  std::uint64_t choices = 4;
  bool sawColour = false, sawPenalty = false;
  for (int i = 0; i < 2000 && !(sawColour && sawPenalty); ++i) {
    // A finished hand is replaced by a new deal. Adding i changes the seed, so the search does not
    // replay the same hand.
    if (h.over()) h = dealt(21 + i);
    const Actions legal = h.legalActions();
    // A wild card played without its colour, where there is one.
    Action chosen = testing::someAction(h, choices, 0.0);
    // Looks through the legal plays for a wild card and drops the colour it was offered with,
    // which is what leads to the colour phase. With several wild cards the last one found is
    // played; with none, the random choice stands.
    for (const Action& a : legal)
      if (const Play* p = std::get_if<Play>(&a);
          p && isWildCode(h.table.hand(h.toMove()).cards[p->slot]))
        chosen = Play{p->slot, std::nullopt};
    h.apply(chosen);
    std::string problem;
    if (h.phase() == Phase::ColourToName) {
      sawColour = true;
      ASSERT_TRUE(HandState::fromParts(h.parts(), problem)) << problem;
    }
    if (h.phase() == Phase::Penalty) {
      sawPenalty = true;
      ASSERT_TRUE(HandState::fromParts(h.parts(), problem)) << problem;
      HandParts p = h.parts();
      // One more card to draw than the penalty has, such as 3 left of 2. Nothing else is altered,
      // so the reason must speak of the penalty.
      p.penaltyLeft = p.penaltyCards + 1;
      EXPECT_FALSE(HandState::fromParts(p, problem));
      EXPECT_NE(problem.find("penalty"), std::string::npos) << problem;
    }
  }
  // Without these two the test would pass even if the loop had never met either phase.
  EXPECT_TRUE(sawColour);
  EXPECT_TRUE(sawPenalty);
}

// The score is tied to the cards the loser still holds, so a finished hand must bring back its
// winner and points, and a score one point too high must be refused.
TEST(HandParts, AHandWonComesBackWithItsScoreAndAWrongScoreDoesNot) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    HandState h = dealt(seed);
    std::uint64_t choices = seed;
    while (!h.over()) h.apply(testing::someAction(h, choices, 0.0));
    std::string problem;
    const auto back = HandState::fromParts(h.parts(), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->winner(), h.winner());
    EXPECT_EQ(back->points(), h.points());
    HandParts p = h.parts();
    p.points += 1;
    EXPECT_FALSE(HandState::fromParts(p, problem));
    EXPECT_NE(problem.find("points left"), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace telva
