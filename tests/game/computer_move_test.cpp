// The computer's move: its order of preference, its draw, and the play or pass that follows.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "screen/layout.hpp"
#include "rules/classic.hpp"
#include "rules/judge.hpp"
#include "screen/grid_presenter.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::applyCardEffect;
using testing::code;
using testing::TestGame;

// The computer's move as it is shown, up to the card it plays: the slot of its hand (chosen at
// once, or drawn and found to fit), or none when it drew and passed. The card stays in the hand.
std::optional<int> computerTurn(Context& ctx) {
  HandState& hand = ctx.state.hand;
  hand = HandState::at(hand.table, Side::Computer);
  GridPresenter grid(ctx);
  for (;;) {
    const Decision d = ctx.computer.choose(TableView(hand));
    if (const Play* p = std::get_if<Play>(&*d)) return p->slot;
    const Events events = hand.apply(*d);
    grid.show(hand, events);
    if (std::holds_alternative<Pass>(*d)) return std::nullopt;
  }
}

const std::string kTurnLine = "Computer's turn." + std::string(40, ' ');
const std::string kDrawLine = "Drawing a card . . . ." + std::string(40, ' ');
const std::string kPassLine = "Computer will have to pass . . . ." + std::string(30, ' ');
const std::vector<std::string> kDrawAndPlay = {"W0.75", "W0.5", "W0.5"};
const std::vector<std::string> kDrawAndPass = {"W0.75", "W0.5", "W0.5", "W1", "W1"};

void setHand(Table& t, const std::vector<CardCode>& cards) {
  t.computer.cards.fill(0);
  for (std::size_t i = 0; i < cards.size(); ++i) t.computer.cards[i + 1] = cards[i];
  t.computer.count = static_cast<int>(cards.size());
}

// The classic computer's choice before any draw, 0 for a draw.
int choice(const Table& t) {
  return classicCard(TableView(t, Side::Computer)).value_or(0);
}

// A computer's move about to start: the card in play, the wild colour, its hand, and the card it
// would draw.
void setUp(TestGame& g, CardCode inPlay, const std::string& wild, const std::vector<CardCode>& hand,
           CardCode nextDraw = 0) {
  g.state.hand.table.cardInPlay = inPlay;
  g.state.hand.table.namedColour = testing::colourNamed(wild);
  setHand(g.state.hand.table, hand);
  g.setPlayerHand({code('B', "1"), code('B', "2")});
  g.state.hand.table.nextDeckIndex = 50;
  g.state.hand.table.deck[50] = nextDraw;
}

void expectText(const Screen& screen, int row, const std::string& text, int fg) {
  EXPECT_EQ(screen.textAt(row, 1, static_cast<int>(text.size())), text);
  for (int c = 1; c <= static_cast<int>(text.size()); ++c) {
    EXPECT_EQ(screen.at(row, c).fg, fg) << "column " << c;
  }
}

struct ChoiceCase {
  const char* what;
  CardCode inPlay;
  const char* wild;
  std::vector<CardCode> hand;
  int slot;  // 0: the computer must draw
};

TEST(ChooseComputerCard, FollowsTheOrderOfPreference) {
  const CardCode r5 = code('R', "5"), w = code('B', "W"), wd4 = code('G', "WD4");
  const ChoiceCase cases[] = {
      {"holding a D2 of the colour, an R or S of the colour goes first",
       r5,
       "",
       {code('G', "5"), code('R', "D2"), code('B', "S"), code('R', "R")},
       4},
      {"else the D2 of the colour", r5, "", {code('G', "5"), code('R', "D2")}, 2},
      {"on a D2 in play, an R or S of its colour before the held D2",
       code('R', "D2"),
       "",
       {code('G', "D2"), code('R', "S"), code('R', "D2")},
       2},
      {"on a D2, any D2 before a number of the colour",
       code('B', "D2"),
       "",
       {code('R', "7"), code('B', "3"), code('G', "D2")},
       3},
      {"an R or S of the colour before a number of the colour",
       r5,
       "",
       {code('R', "7"), code('R', "S")},
       2},
      {"the first card of the colour is the lowest slot",
       r5,
       "",
       {code('G', "1"), code('R', "3"), code('R', "7")},
       2},
      {"a WD4 before the same value in another colour", r5, "", {wd4, code('G', "5")}, 1},
      {"a WD4 before a W", r5, "", {w, wd4, code('G', "1")}, 2},
      {"the same value in another colour before a W", r5, "", {w, code('G', "5")}, 2},
      {"the same word in another colour",
       code('R', "S"),
       "",
       {code('G', "8"), code('B', "S"), code('Y', "S")},
       2},
      {"a W as the last resort", r5, "", {code('G', "8"), w}, 2},
      {"a W in play with green named: the green card", w, "G", {w, code('G', "2")}, 2},
      {"a WD4 in play with blue named: the blue card",
       wd4,
       "B",
       {code('G', "4"), code('B', "9")},
       2},
      {"a WD4 is never played while holding the colour", r5, "", {wd4, code('R', "7")}, 2},
      {"nothing fits: draw", r5, "", {code('G', "8"), code('Y', "1")}, 0},
      {"no colour named: a WD4", w, "", {code('G', "2"), code('R', "5"), wd4}, 3},
      {"no colour named: a W matches the W in play", w, "", {code('G', "2"), w}, 2},
      {"no colour named: coloured cards never fit", w, "", {code('G', "2"), code('R', "5")}, 0},
  };
  for (const auto& c : cases) {
    Table t;
    t.cardInPlay = c.inPlay;
    t.namedColour = testing::colourNamed(c.wild);
    setHand(t, c.hand);
    EXPECT_EQ(choice(t), c.slot) << c.what;
  }
}

TEST(ChooseComputerCard, OverRandomHandsPlaysOnlyLegalCardsAndDrawsOnlyWhenNoneIs) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> anyCode(1, kDeckSize), handSize(1, 8);
  const char* colours[] = {"", "B", "G", "R", "Y"};
  int wd4Played = 0, draws = 0;
  for (int round = 0; round < 20000; ++round) {
    Table t;
    t.cardInPlay = static_cast<CardCode>(anyCode(rng));
    t.namedColour = testing::colourNamed(colours[rng() % 5]);
    std::vector<CardCode> hand(handSize(rng));
    for (auto& card : hand) card = static_cast<CardCode>(anyCode(rng));
    setHand(t, hand);

    bool anyLegal = false;
    for (int slot = 1; slot <= t.computer.count; ++slot)
      anyLegal = anyLegal || judge(t, Side::Computer, slot) == Verdict::Accepted;

    const int slot = choice(t);
    if (slot == 0) {
      ++draws;
      ASSERT_FALSE(anyLegal) << "round " << round;
      continue;
    }
    ASSERT_LE(slot, t.computer.count);
    ASSERT_EQ(judge(t, Side::Computer, slot), Verdict::Accepted) << "round " << round;
    if (faceOf(t.computer.cards[slot]) == Face::WildDrawFour) ++wd4Played;
  }
  EXPECT_GT(wd4Played, 100);  // the WD4 rule was really put to the test
  EXPECT_GT(draws, 100);
}

TEST(ComputerTurn, PlaysAChosenCardWithoutDrawingOrWaiting) {
  TestGame g;
  setUp(g, code('R', "5"), "", {code('G', "5"), code('R', "D2")}, code('R', "9"));
  EXPECT_EQ(computerTurn(g.ctx), 2);
  EXPECT_EQ(g.state.hand.table.cardInPlay, code('R', "5"));
  EXPECT_EQ(g.state.hand.table.computer.count, 2) << "the card leaves the hand in the turn loop";
  EXPECT_EQ(g.state.hand.table.computer.cards[2], code('R', "D2"));
  EXPECT_EQ(g.state.hand.table.nextDeckIndex, 50);
  EXPECT_TRUE(g.timeline().empty());
}

TEST(ComputerTurn, DrawsAndPlaysADrawnCardThatFits) {
  const std::pair<const char*, CardCode> drawn[] = {{"the colour", code('R', "9")},
                                                    {"the value", code('Y', "5")},
                                                    {"a W", code('Y', "W")},
                                                    {"a WD4", code('G', "WD4")}};
  for (const auto& [what, card] : drawn) {
    SCOPED_TRACE(what);
    TestGame g;
    setUp(g, code('R', "5"), "", {code('G', "8"), code('Y', "1")}, card);
    EXPECT_EQ(computerTurn(g.ctx), 3);
    EXPECT_EQ(g.state.hand.table.computer.count, 3);
    EXPECT_EQ(g.state.hand.table.computer.cards[3], card);
    EXPECT_EQ(g.timeline(), kDrawAndPlay);
  }
}

TEST(ComputerTurn, DrawsAndPassesWhenTheDrawnCardDoesNotFit) {
  TestGame g;
  setUp(g, code('R', "5"), "", {code('G', "8"), code('Y', "1")}, code('B', "2"));
  EXPECT_EQ(computerTurn(g.ctx), std::nullopt);

  EXPECT_EQ(g.state.hand.table.cardInPlay, code('R', "5"));
  EXPECT_TRUE(g.state.hand.table.notFollowedBy(Side::Computer).has(Colour::Red))
      << "the player may know the computer lacked red";
  EXPECT_EQ(g.state.hand.table.computer.count, 3);
  EXPECT_EQ(g.state.hand.table.computer.cards[3], code('B', "2"));
  ASSERT_EQ(g.timeline(), kDrawAndPass);

  const auto waits = g.logOf(LogEntry::Kind::Wait);
  expectText(waits[0].frame, kMessageRow, kTurnLine, color::kLightCyan);
  expectText(waits[1].frame, kMessageRow, kDrawLine, color::kLightCyan);
  expectText(waits[3].frame, kMessageRow, kDrawLine, color::kLightCyan);
  expectText(waits[4].frame, kMessageRow, kPassLine, color::kLightCyan);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
}

TEST(ComputerTurn, WithNoColourNamedOnlyADrawnWildCardIsPlayed) {
  const std::pair<CardCode, bool> drawn[] = {
      {code('G', "7"), false}, {code('R', "W"), true}, {code('Y', "WD4"), true}};
  for (const auto& [card, plays] : drawn) {
    TestGame g;
    setUp(g, code('B', "W"), "", {code('G', "2"), code('R', "5")}, card);
    EXPECT_EQ(computerTurn(g.ctx).has_value(), plays) << card;
    EXPECT_EQ(g.timeline(), plays ? kDrawAndPlay : kDrawAndPass) << card;
  }
}

TEST(ComputerTurn, AFullHandTakesNoCardAndPasses) {
  TestGame g;
  std::vector<CardCode> hand(kHandCapacity, code('G', "8"));
  setUp(g, code('R', "5"), "", hand, code('R', "W"));  // a W it would have played
  EXPECT_EQ(computerTurn(g.ctx), std::nullopt);
  EXPECT_EQ(g.state.hand.table.computer.count, kHandCapacity);
  EXPECT_EQ(g.state.hand.table.nextDeckIndex, 50);
  EXPECT_EQ(g.state.hand.table.cardInPlay, code('R', "5"));
  ASSERT_EQ(g.timeline(), kDrawAndPass);
  expectText(g.logOf(LogEntry::Kind::Wait)[4].frame, kMessageRow, kPassLine, color::kLightCyan);
}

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
      const std::optional<int> slot = computerTurn(g.ctx);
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
    if (v.colourToName()) return NameColour{Colour::Blue};
    return Play{2, std::nullopt};
  }
};

TEST(ComputerTurn, TheComputerPlaysByThePlayerOfItsContext) {
  TestGame g;
  SecondCardBlue strategy;
  Context ctx{g.state, g.con, strategy};
  // The classic computer would play the red 7 in slot 1.
  setUp(g, code('R', "5"), "", {code('R', "7"), code('G', "W")});
  EXPECT_EQ(computerTurn(ctx), 2);
  EXPECT_TRUE(g.timeline().empty());
  g.state.hand.table.cardInPlay = code('G', "W");
  applyCardEffect(ctx, Side::Computer);
  EXPECT_EQ(g.state.hand.table.namedColour, Colour::Blue);
}

}  // namespace
}  // namespace telva
