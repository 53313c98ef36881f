// The hand as the rules play it: its phases, the actions each allows, and what apply() says
// happened, with no console.

#include "rules/hand.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

#include "rules/deck.hpp"
#include "rules/hand_loop.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::give;

// A table under way: the two hands, the card in play, a deck of green 6s from slot 16.
Table table(std::initializer_list<CardCode> player, std::initializer_list<CardCode> computer,
            CardCode inPlay) {
  // The whole deck is one card, so every draw is known beforehand: a green 6, worth 6 points. The
  // index of 16 treats the first 15 slots as already dealt.
  Table t;
  for (int i = 1; i <= kDeckSize; ++i) t.deck[i] = code('G', "6");
  t.nextDeckIndex = 16;
  give(t.player, player);
  give(t.computer, computer);
  t.cardInPlay = inPlay;
  return t;
}

// Counts the events of one kind, whatever their place in the list. Each test of the kind adds 0 or
// 1.
template <typename E>
int countOf(const Events& events) {
  int n = 0;
  for (const Event& e : events) n += std::holds_alternative<E>(e);
  return n;
}

// Neither the blue 1 nor the red 4 shares a colour or a value with the yellow 9, so the player has
// to draw. The green 6 it takes does not follow either, and the pass then gives the turn away.
TEST(Hand, ADrawThenAPassHandsTheMoveOver) {
  HandState h(table({code('B', "1"), code('R', "4")}, {code('Y', "2")}, code('Y', "9")));
  EXPECT_EQ(h.legalActions().size(), 1) << "nothing follows the yellow 9: only a draw";
  EXPECT_TRUE(h.legalActions().contains(Draw{}));

  const Events drew = h.apply(Draw{});
  ASSERT_EQ(drew.size(), 2);
  EXPECT_TRUE(std::holds_alternative<DrawStarted>(drew[0]));
  const auto* card = std::get_if<CardDrawn>(&drew[1]);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->took);
  EXPECT_FALSE(card->penalty);
  EXPECT_EQ(h.phase(), Phase::AfterDraw);
  EXPECT_EQ(h.drawn(), TurnDraw::Took);
  EXPECT_EQ(h.table.player.count, 3);
  // Drawing with yellow to follow is noted against the player, and the other side may know it.
  EXPECT_TRUE(h.table.notFollowedBy(Side::Player).has(Colour::Yellow));
  EXPECT_TRUE(h.legalActions().contains(Pass{}));
  EXPECT_FALSE(h.legalActions().contains(Draw{})) << "one draw a turn";

  const Events passed = h.apply(Pass{});
  ASSERT_EQ(passed.size(), 1);
  EXPECT_TRUE(std::holds_alternative<Passed>(passed[0]));
  EXPECT_EQ(h.phase(), Phase::Move);
  EXPECT_EQ(h.toMove(), Side::Computer);
  EXPECT_EQ(h.drawn(), TurnDraw::None);
}

// The move stays with the player between the card and its colour. Until one of the four colours is
// named, nothing else is accepted.
TEST(Hand, AWildPlayedWithoutItsColourAsksForOneBeforeTheMoveEnds) {
  HandState h(table({code('B', "W"), code('R', "4")}, {code('Y', "2")}, code('Y', "9")));
  const Events played = h.apply(Play{1, std::nullopt});
  ASSERT_EQ(played.size(), 1);
  EXPECT_EQ(std::get<CardPlayed>(played[0]).card, code('B', "W"));
  EXPECT_EQ(h.phase(), Phase::ColourToName);
  EXPECT_EQ(h.toMove(), Side::Player);
  EXPECT_EQ(h.legalActions().size(), 4);
  // The same hand goes on to take red below, so a refused action must leave it as it was.
  EXPECT_THROW(h.apply(NameColour{Colour::Wild}), std::logic_error);
  EXPECT_THROW(h.apply(Pass{}), std::logic_error);

  const Events named = h.apply(NameColour{Colour::Red});
  ASSERT_EQ(named.size(), 1);
  EXPECT_EQ(std::get<ColourNamed>(named[0]).colour, Colour::Red);
  EXPECT_EQ(h.table.namedColour, Colour::Red);
  EXPECT_EQ(h.toMove(), Side::Computer);
  EXPECT_EQ(h.phase(), Phase::Move);
}

// The player holds no yellow, so the Wild Draw Four is allowed on the yellow 9. Naming the colour
// along with the card gives two events at once and skips the phase that asks for it.
TEST(Hand, AWildDrawFourNamesItsColourThenTheOpponentDrawsFourOneByOneAndTheMoverGoesOn) {
  HandState h(table({code('B', "WD4"), code('R', "4")}, {code('Y', "2")}, code('Y', "9")));
  const Events played = h.apply(Play{1, Colour::Red});
  ASSERT_EQ(played.size(), 2);
  EXPECT_TRUE(std::holds_alternative<ColourNamed>(played[1]));
  // The computer starts with one card and holds 1 + card after each draw, five at the end.
  // PenaltyCard reports the full four every time, while PenaltyTaken comes only with the last.
  for (int card = 1; card <= 4; ++card) {
    SCOPED_TRACE(card);
    ASSERT_EQ(h.phase(), Phase::Penalty);
    EXPECT_EQ(h.toMove(), Side::Computer);
    EXPECT_EQ(h.legalActions().size(), 1);
    const Events e = h.apply(Draw{});
    EXPECT_EQ(std::get<PenaltyCard>(e[0]).cards, 4);
    EXPECT_EQ(countOf<CardDrawn>(e), 1);
    EXPECT_EQ(countOf<PenaltyTaken>(e), card == 4 ? 1 : 0);
    EXPECT_EQ(h.table.computer.count, 1 + card);
  }
  EXPECT_EQ(h.phase(), Phase::Move);
  EXPECT_EQ(h.toMove(), Side::Player) << "the Wild Draw Four gives another move";
}

TEST(Hand, ActionsOutOfTheirPhaseOrRefusedByTheRulesAreFaults) {
  // The yellow 3 in slot 3 is what makes the Wild Draw Four in slot 2 illegal. With three cards
  // held, slot 4 is the first one past the hand.
  const Table t =
      table({code('B', "1"), code('R', "WD4"), code('Y', "3")}, {code('Y', "2")}, code('Y', "9"));
  struct Case {
    const char* what;
    Action action;
  };
  const Case cases[] = {
      {"a pass before the draw", Pass{}},
      {"a colour with no wild card played", NameColour{Colour::Red}},
      {"a card of neither colour nor value", Play{1, std::nullopt}},
      {"a Wild Draw Four while the colour is held", Play{2, Colour::Blue}},
      {"a slot past the hand", Play{4, std::nullopt}},
  };
  // Both ways of applying must throw, and legalActions() must leave the action out as well, so the
  // three agree on what is allowed.
  for (const Case& c : cases) {
    HandState h(t);
    EXPECT_THROW(h.apply(c.action), std::logic_error) << c.what;
    EXPECT_THROW(HandState(t).applyUnshown(c.action), std::logic_error) << c.what;
    EXPECT_FALSE(h.legalActions().contains(c.action)) << c.what;
  }
  HandState h(t);
  h.apply(Draw{});
  EXPECT_THROW(h.apply(Draw{}), std::logic_error) << "a second draw";
  HandState wild(t);
  // The yellow 3 itself follows the yellow 9, so the fault can only come from the colour.
  EXPECT_THROW(wild.apply(Play{3, Colour::Wild}), std::logic_error) << "Wild named as a colour";
}

TEST(Hand, AFullHandTakesNothingAndARunOutDeckComesInAgainOnTheNextDrawThatTakes) {
  Table t = table({}, {code('Y', "2")}, code('Y', "9"));
  // 28 blue 1s fill the hand, and none of them follows the yellow 9.
  for (int i = 1; i <= kHandCapacity; ++i) t.player.cards[i] = code('B', "1");
  t.player.count = kHandCapacity;
  // One past the last slot: the deck has run out, and the next draw that takes a card must renew
  // it.
  t.nextDeckIndex = kDeckSize + 1;
  HandState full(t);
  const Events e = full.apply(Draw{});
  EXPECT_EQ(countOf<DeckRenewed>(e), 0);
  // The draw is still told as an event, but with took false. As no card is needed, the deck is not
  // renewed and its index stays where it was.
  EXPECT_FALSE(std::get<CardDrawn>(e[1]).took);
  EXPECT_EQ(full.drawn(), TurnDraw::HandFull);
  EXPECT_EQ(full.table.nextDeckIndex, kDeckSize + 1);

  // The same table with the computer to move. Its hand has room, so this draw does renew the deck.
  HandState computer = HandState::at(t, Side::Computer);
  const Events renewed = computer.apply(Draw{});
  EXPECT_EQ(countOf<DeckRenewed>(renewed), 1);
  // The computer held one card, so the new one lands in slot 2. An index of 2 afterwards shows
  // that the deck's first slot was used.
  EXPECT_EQ(computer.table.computer.cards[2], t.deck[1]);
  EXPECT_EQ(computer.table.nextDeckIndex, 2);
}

// The player's last card leaves its hand empty, yet the hand is not over until the computer has
// drawn its two. They count in the score: 3 for the blue 3 and 6 for each green 6, 15 in all.
TEST(Hand, ALastDrawTwoEndsTheHandOnceItsPenaltyIsDrawnAndScoresWhatIsLeft) {
  HandState h(table({code('R', "D2")}, {code('B', "3")}, code('R', "5")));
  h.apply(Play{1, std::nullopt});
  ASSERT_EQ(h.phase(), Phase::Penalty);
  h.apply(Draw{});
  const Events last = h.apply(Draw{});
  EXPECT_EQ(countOf<HandOver>(last), 1);
  EXPECT_TRUE(h.over());
  EXPECT_EQ(h.winner(), Side::Player);
  EXPECT_EQ(h.points(), 3 + 6 + 6);
  // HandOver closes the list of events, after those of the draw that brought it about.
  EXPECT_EQ(std::get<HandOver>(last[last.size() - 1]).points, 3 + 6 + 6);
  EXPECT_EQ(h.legalActions().size(), 0);
}

// The record both sides see: what was played and named, who drew and passed, and on what; never
// which card a draw took.
TEST(Hand, TheRecordBothSidesSeeHoldsEveryMoveAndTheCardItWasMadeOnButNoCardDrawn) {
  HandState h(
      table({code('B', "WD4"), code('R', "4")}, {code('Y', "2"), code('G', "3")}, code('Y', "9")));
  h.apply(Play{1, Colour::Green});  // the Wild Draw Four, green named at once
  for (int card = 0; card < 4; ++card) h.apply(Draw{});
  h.apply(Draw{});  // the player moves again and draws a green 6 from the deck: it follows
  h.apply(Pass{});  // and keeps it
  // The events, in the record's words: each the event as the hand told it.
  const CardPlayed played{Side::Player, 1, code('B', "WD4")};
  // The colour is named within the same action as the card, but the record keeps it as a move of
  // its own.
  const ColourNamed named{Side::Player, Colour::Green};
  const CardDrawn penalty{Side::Computer, true, true};
  const CardDrawn drew{Side::Player, true, false};
  const Passed passed{Side::Player};
  // What one entry of the record should say. The phase, card in play and colour are those before
  // the move, so the first two entries still show the yellow 9.
  struct Expected {
    Side side;
    Event event;
    Phase phase;
    CardCode inPlay;
    std::optional<Colour> colour;  // to follow, before the move
  };
  const CardCode y9 = code('Y', "9"), wd4 = code('B', "WD4");
  const std::vector<Expected> expected = {
      {Side::Player, played, Phase::Move, y9, Colour::Yellow},
      {Side::Player, named, Phase::Move, y9, Colour::Yellow},
      {Side::Computer, penalty, Phase::Penalty, wd4, Colour::Green},
      {Side::Computer, penalty, Phase::Penalty, wd4, Colour::Green},
      {Side::Computer, penalty, Phase::Penalty, wd4, Colour::Green},
      {Side::Computer, penalty, Phase::Penalty, wd4, Colour::Green},
      {Side::Player, drew, Phase::Move, wd4, Colour::Green},
      {Side::Player, passed, Phase::AfterDraw, wd4, Colour::Green},
  };
  ASSERT_EQ(h.seen().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const SeenMove& m = h.seen()[i];
    EXPECT_EQ(m.side, expected[i].side);
    // The index tells only which kind of event it is. What the events hold is checked after this
    // loop.
    EXPECT_EQ(m.event.index(), expected[i].event.index());
    EXPECT_EQ(m.phase, expected[i].phase);
    EXPECT_EQ(m.inPlay, expected[i].inPlay);
    EXPECT_EQ(m.colour, expected[i].colour);
  }
  EXPECT_EQ(h.seen()[0].as<CardPlayed>()->card, wd4);
  EXPECT_EQ(h.seen()[1].as<ColourNamed>()->colour, Colour::Green);
  // Entries 2 to 5 are the computer's penalty cards and entry 6 is the player's own draw, hence
  // the test i < 6. Entry 7 is the pass, which is no CardDrawn, so the loop stops before it.
  for (std::size_t i = 2; i < expected.size() - 1; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(h.seen()[i].as<CardDrawn>()->took);
    EXPECT_EQ(h.seen()[i].as<CardDrawn>()->penalty, i < 6);
  }
  EXPECT_EQ(TableView(h).seen().size(), expected.size()) << "the view lets the record through";
  EXPECT_TRUE(TableView(h.table, Side::Player).seen().empty()) << "a bare table has none";
}

// Over many positions of seeded hands: every action legalActions() offers is one apply() takes,
// and every card the rules accept is offered.
TEST(Hand, TheLegalActionsAreExactlyTheOnesApplyTakes) {
  Dealer dealer(8);
  std::mt19937 pick(3);
  int positions = 0;
  for (int hand = 0; hand < 60; ++hand) {
    Table dealt;
    dealer.deal(dealt);
    HandState h(dealt);
    // The limit keeps a long hand from running on; the test needs positions, not finished hands.
    for (int step = 0; step < 400 && !h.over(); ++step) {
      const Actions legal = h.legalActions();
      ASSERT_GT(legal.size(), 0);
      for (const Action& a : legal) {
        // Every action is tried on a copy, so that h itself stays at the position being examined.
        HandState copy = h;
        EXPECT_NO_THROW(copy.apply(a));
      }
      // Cards can be played only in these two phases, so only there is the judge's verdict
      // compared with what is offered.
      if (h.phase() == Phase::Move || h.phase() == Phase::AfterDraw) {
        for (int slot = 1; slot <= h.table.hand(h.toMove()).count; ++slot) {
          const bool accepted = h.verdict(slot) == Verdict::Accepted;
          // A coloured card is offered without a colour and a wild card with one, so the slot is
          // looked for in both forms. Red stands for the four colours.
          EXPECT_EQ(
              legal.contains(Play{slot, std::nullopt}) || legal.contains(Play{slot, Colour::Red}),
              accepted);
        }
      }
      ++positions;
      // The remainder keeps the pick inside the list, which was checked above not to be empty.
      h.apply(*(legal.begin() + static_cast<int>(pick() % static_cast<unsigned>(legal.size()))));
    }
  }
  // Guards against hands that end too early to try much: 60 hands must give more than 5,000
  // positions, over 83 each.
  EXPECT_GT(positions, 5000);
}

// A hand nobody is shown (the simulator's) plays on exactly as one whose events are told: the
// same cards, turn and record after every action of many seeded hands.
TEST(Hand, AHandPlayedUnshownGoesAsOneThatTellsItsEvents) {
  // Both hands start from the same table and take the same actions, chosen from the told hand's
  // list alone.
  Dealer dealer(5);
  std::mt19937 pick(7);
  int actions = 0;
  for (int hand = 0; hand < 40; ++hand) {
    Table dealt;
    dealer.deal(dealt);
    HandState told(dealt);
    HandState unshown(dealt);
    for (int step = 0; step < 2000 && !told.over(); ++step) {
      const Actions legal = told.legalActions();
      // The reference points into legal, a list of this step's own, so it stays good while both
      // hands apply the action.
      const Action& a =
          *(legal.begin() + static_cast<int>(pick() % static_cast<unsigned>(legal.size())));
      told.apply(a);
      unshown.applyUnshown(a);
      // Comparing after every action stops the test at the first step where the two part, not at
      // the end of the hand.
      ASSERT_EQ(unshown.parts(), told.parts()) << "hand " << hand << ", action " << actions;
      ++actions;
    }
  }
  EXPECT_GT(actions, 1000);
}

}  // namespace
}  // namespace telva
