// The computer's move on the grid: its draw, and the play or pass that follows (its order of
// preference, with no console, is in tests/rules/classic_test.cpp).

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "rules/classic.hpp"
#include "rules/judge.hpp"
#include "screen/grid_presenter.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::applyCardEffect;
using testing::code;
using testing::TestGame;

// The computer's move as it is shown, up to the card it plays: the slot of its hand (chosen at
// once, or drawn and found to fit), or none when it drew and passed. The card stays in the hand.
std::optional<int> computerTurn(TestGame& g, Player& computer = classicComputer()) {
  // The tests edit the table directly, so the hand is built anew from it, with the computer to
  // move, before the first choice.
  HandState& hand = g.state.hand;
  hand = HandState::at(hand.table, Side::Computer);
  GridPresenter grid(g.ctx);
  // A turn in which no card in the hand fits goes round twice: a draw, then a play or a pass.
  for (;;) {
    const Decision d = computer.choose(TableView(hand));
    // Leaving before apply and show keeps whatever playing the card would show out of the
    // timeline.
    if (const Play* p = std::get_if<Play>(&*d)) return p->slot;
    const Events events = hand.apply(*d);
    grid.show(hand, events);
    if (std::holds_alternative<Pass>(*d)) return std::nullopt;
  }
}

// The blanks are part of the check: "Computer's turn." has 16 characters, so 56 columns are
// compared and the remains of a longer message would fail.
const std::string kTurnLine = "Computer's turn." + std::string(40, ' ');
const std::string kDrawLine = "Drawing a card . . . ." + std::string(40, ' ');
const std::string kPassLine = "Computer will have to pass . . . ." + std::string(30, ' ');
// The waits in order. In a pass the first comes under the turn line, the second and fourth under
// the drawing line and the fifth under the pass line; a drawn card that is played ends the list
// after the third.
const std::vector<std::string> kDrawAndPlay = {"W0.75", "W0.5", "W0.5"};
const std::vector<std::string> kDrawAndPass = {"W0.75", "W0.5", "W0.5", "W1", "W1"};

// Slots count from 1, so cards[0] stays 0. The old cards are cleared and count is set with the new
// ones, since the two have to agree.
void setHand(Table& t, const std::vector<CardCode>& cards) {
  t.computer.cards.fill(0);
  for (std::size_t i = 0; i < cards.size(); ++i) t.computer.cards[i + 1] = cards[i];
  t.computer.count = static_cast<int>(cards.size());
}

// A computer's move about to start: the card in play, the wild colour, its hand, and the card it
// would draw.
void setUp(TestGame& g, CardCode inPlay, const std::string& wild, const std::vector<CardCode>& hand,
           CardCode nextDraw = 0) {
  g.state.hand.table.cardInPlay = inPlay;
  g.state.hand.table.namedColour = testing::colourNamed(wild);
  setHand(g.state.hand.table, hand);
  g.setPlayerHand({code('B', "1"), code('B', "2")});
  // The draw comes from deck[50], so an index still at 50 afterwards shows that no card was taken.
  g.state.hand.table.nextDeckIndex = 50;
  g.state.hand.table.deck[50] = nextDraw;
}

void expectText(const Screen& screen, int row, const std::string& text, int fg) {
  EXPECT_EQ(screen.textAt(row, 1, static_cast<int>(text.size())), text);
  for (int c = 1; c <= static_cast<int>(text.size()); ++c) {
    EXPECT_EQ(screen.at(row, c).fg, fg) << "column " << c;
  }
}

// Both cards fit the red 5, the green one by value and the D2 by colour, so slot 2 also shows that
// the choice is not simply the first card that fits. The red 9 on the deck must stay there.
TEST(ComputerTurn, PlaysAChosenCardWithoutDrawingOrWaiting) {
  TestGame g;
  setUp(g, code('R', "5"), "", {code('G', "5"), code('R', "D2")}, code('R', "9"));
  EXPECT_EQ(computerTurn(g), 2);
  EXPECT_EQ(g.state.hand.table.cardInPlay, code('R', "5"));
  EXPECT_EQ(g.state.hand.table.computer.count, 2) << "the card leaves the hand in the turn loop";
  EXPECT_EQ(g.state.hand.table.computer.cards[2], code('R', "D2"));
  EXPECT_EQ(g.state.hand.table.nextDeckIndex, 50);
  EXPECT_TRUE(g.timeline().empty());
}

// Neither card in the hand fits a red 5, so one is drawn into slot 3, the next free one. The
// yellow 5, for example, matches by value but not by colour.
TEST(ComputerTurn, DrawsAndPlaysADrawnCardThatFits) {
  const std::pair<const char*, CardCode> drawn[] = {{"the colour", code('R', "9")},
                                                    {"the value", code('Y', "5")},
                                                    {"a W", code('Y', "W")},
                                                    {"a WD4", code('G', "WD4")}};
  for (const auto& [what, card] : drawn) {
    SCOPED_TRACE(what);
    TestGame g;
    setUp(g, code('R', "5"), "", {code('G', "8"), code('Y', "1")}, card);
    EXPECT_EQ(computerTurn(g), 3);
    EXPECT_EQ(g.state.hand.table.computer.count, 3);
    EXPECT_EQ(g.state.hand.table.computer.cards[3], card);
    EXPECT_EQ(g.timeline(), kDrawAndPlay);
  }
}

// Blue 2 matches neither red nor 5, so it stays in slot 3 and the computer passes.
TEST(ComputerTurn, DrawsAndPassesWhenTheDrawnCardDoesNotFit) {
  TestGame g;
  setUp(g, code('R', "5"), "", {code('G', "8"), code('Y', "1")}, code('B', "2"));
  EXPECT_EQ(computerTurn(g), std::nullopt);

  EXPECT_EQ(g.state.hand.table.cardInPlay, code('R', "5"));
  EXPECT_TRUE(g.state.hand.table.notFollowedBy(Side::Computer).has(Colour::Red))
      << "the player may know the computer lacked red";
  EXPECT_EQ(g.state.hand.table.computer.count, 3);
  EXPECT_EQ(g.state.hand.table.computer.cards[3], code('B', "2"));
  // Has to hold before the frames are read, since waits[4] needs all five waits.
  ASSERT_EQ(g.timeline(), kDrawAndPass);

  const auto waits = g.logOf(LogEntry::Kind::Wait);
  expectText(waits[0].frame, kMessageRow, kTurnLine, color::kLightCyan);
  expectText(waits[1].frame, kMessageRow, kDrawLine, color::kLightCyan);
  expectText(waits[3].frame, kMessageRow, kDrawLine, color::kLightCyan);
  expectText(waits[4].frame, kMessageRow, kPassLine, color::kLightCyan);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
}

// The wild card in play has no colour named, so green 7 has nothing to match, and neither have the
// two cards in the hand; a W or WD4 needs no match.
TEST(ComputerTurn, WithNoColourNamedOnlyADrawnWildCardIsPlayed) {
  const std::pair<CardCode, bool> drawn[] = {
      {code('G', "7"), false}, {code('R', "W"), true}, {code('Y', "WD4"), true}};
  for (const auto& [card, plays] : drawn) {
    TestGame g;
    setUp(g, code('B', "W"), "", {code('G', "2"), code('R', "5")}, card);
    EXPECT_EQ(computerTurn(g).has_value(), plays) << card;
    EXPECT_EQ(g.timeline(), plays ? kDrawAndPlay : kDrawAndPass) << card;
  }
}

// None of the kHandCapacity green 8s fits, and there is no room for another card, so count and
// deck index stay put. The waits are still those of a draw that does not fit.
TEST(ComputerTurn, AFullHandTakesNoCardAndPasses) {
  TestGame g;
  std::vector<CardCode> hand(kHandCapacity, code('G', "8"));
  setUp(g, code('R', "5"), "", hand, code('R', "W"));  // a W it would have played
  EXPECT_EQ(computerTurn(g), std::nullopt);
  EXPECT_EQ(g.state.hand.table.computer.count, kHandCapacity);
  EXPECT_EQ(g.state.hand.table.nextDeckIndex, 50);
  EXPECT_EQ(g.state.hand.table.cardInPlay, code('R', "5"));
  ASSERT_EQ(g.timeline(), kDrawAndPass);
  expectText(g.logOf(LogEntry::Kind::Wait)[4].frame, kMessageRow, kPassLine, color::kLightCyan);
}

// The three moves cover a play from the hand, a drawn card that is played and a draw that ends in
// a pass. Slot, hand count and timeline in the other modes are compared with those under Off.
TEST(ComputerTurn, TheCheatModesChangeNoChoice) {
  struct Move {
    CardCode inPlay;
    std::vector<CardCode> hand;
    CardCode nextDraw;
  };
  const Move moves[] = {
      {code('R', "5"), {code('G', "5"), code('R', "D2"), code('B', "S"), code('R', "R")}, 0},
      {code('R', "5"), {code('G', "8"), code('Y', "1")}, code('Y', "5")},
      {code('R', "5"), {code('G', "8"), code('Y', "1")}, code('B', "2")},
  };
  for (const auto& m : moves) {
    std::vector<std::tuple<std::optional<int>, int, std::vector<std::string>>> outcomes;
    for (Cheat mode : {Cheat::Off, Cheat::ByColour, Cheat::Full}) {
      TestGame g;
      setUp(g, m.inPlay, "", m.hand, m.nextDraw);
      g.state.settings.cheat = mode;
      const std::optional<int> slot = computerTurn(g);
      outcomes.emplace_back(slot, g.state.hand.table.computer.count, g.timeline());
    }
    EXPECT_EQ(outcomes[1], outcomes[0]);
    EXPECT_EQ(outcomes[2], outcomes[0]);
  }
}

// Plays its second card and names blue, whatever the table.
class SecondCardBlue final : public Player {
 public:
  std::string_view name() const override { return "second"; }
  Decision choose(const TableView& v) override {
    // Asked first, because when a colour is due a Play would not answer the question. The play
    // below carries no colour, so blue can only come from here.
    if (v.colourToName()) return NameColour{Colour::Blue};
    return Play{2, std::nullopt};
  }
};

TEST(ComputerTurn, TheComputerPlaysByThePlayerItIsGiven) {
  TestGame g;
  SecondCardBlue strategy;
  // The classic computer would play the red 7 in slot 1.
  setUp(g, code('R', "5"), "", {code('R', "7"), code('G', "W")});
  EXPECT_EQ(computerTurn(g, strategy), 2);
  EXPECT_TRUE(g.timeline().empty());
  // computerTurn stops before the play takes effect, so the wild card is laid in play by hand;
  // applyCardEffect then has to get the colour from the strategy.
  g.state.hand.table.cardInPlay = code('G', "W");
  applyCardEffect(g, Side::Computer, strategy);
  EXPECT_EQ(g.state.hand.table.namedColour, Colour::Blue);
}

}  // namespace
}  // namespace telva
