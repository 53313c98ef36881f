// The computer's move: its order of preference, its draw, and the play or pass that follows.

#include "computer/computer_turn.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "cards/card.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::TestGame;

// The trailing blanks are part of the expected line: they clear the rest of an earlier message.
const std::string kTurnLine = "Computer's turn." + std::string(40, ' ');
const std::string kDrawLine = "Drawing a card . . . ." + std::string(40, ' ');
const std::string kPassLine = "Computer will have to pass . . . ." + std::string(30, ' ');
// The waits of a move that draws: the turn line for 0.75 seconds, the draw line for half a second,
// and another half second before the card is played or refused.
const std::vector<std::string> kDrawAndPlay = {"W0.75", "W0.5", "W0.5"};
// A pass begins with the same three waits and adds two of one second. The draw line still stands
// during the first of them; the pass line shows during the second.
const std::vector<std::string> kDrawAndPass = {"W0.75", "W0.5", "W0.5", "W1", "W1"};

void setHand(GameState& s, const std::vector<CardCode>& cards) {
  // Clears the whole hand first, so the slots past the count are empty, as they are after a real
  // removal.
  s.computerHand.fill(0);
  for (std::size_t i = 0; i < cards.size(); ++i) s.computerHand[i + 1] = cards[i];
  s.computerCount = static_cast<std::int16_t>(cards.size());
}

// A computer's move about to start: the card in play, the wild colour, its hand, and the card it
// would draw.
void setUp(TestGame& g, CardCode inPlay, const std::string& wild, const std::vector<CardCode>& hand,
           CardCode nextDraw = 0) {
  g.state.cardInPlay = inPlay;
  g.state.wildColor = wild;
  setHand(g.state, hand);
  g.setPlayerHand({code('B', "1"), code('B', "2")});
  // Sends a drawn card to the computer, since drawCard goes by this flag.
  g.state.playersTurn = kFalse;
  g.state.nextDeckIndex = 50;
  // Fixes the outcome of a draw. Cases that expect no draw may leave it at 0, which is no card.
  g.state.deck[50] = nextDraw;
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
  // Counted from 1, like the hand's slots, which leaves 0 free to mean that nothing fits.
  int slot;  // 0: the computer must draw
};

TEST(ChooseComputerCard, FollowsTheOrderOfPreference) {
  const CardCode r5 = code('R', "5"), w = code('B', "W"), wd4 = code('G', "WD4");
  // The first case traced, on a red 5: G5 shares only the value, BS has the wrong colour and RD2
  // ranks below a red R or S, so RR in slot 4 wins. With a D2 in play the order shifts, and a D2
  // of another colour then goes before a number of the colour.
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
    GameState s;
    s.cardInPlay = c.inPlay;
    s.wildColor = c.wild;
    setHand(s, c.hand);
    // Choosing must only report a slot. Putting the card in play is left to computerTurn, and
    // taking it out of the hand to the turn loop.
    const Hand before = s.computerHand;
    EXPECT_EQ(chooseComputerCard(s), c.slot) << c.what;
    EXPECT_EQ(s.computerHand, before) << c.what;
    EXPECT_EQ(s.cardInPlay, c.inPlay) << c.what;
  }
}

// What the rules accept from any side: a W always, a WD4 only without a card of the colour to
// match, else the colour or the value of the card in play.
bool legal(GameState& s, const std::string& colour, const std::string& value, CardCode card) {
  cardName(s, card);
  // Copies, because the loop below names other cards and each call to cardName overwrites both
  // texts in the state.
  const std::string c = s.colorLetter, v = s.valueToken;
  if (v == "W") return true;
  if (v == "WD4") {
    // The WD4 being judged is in this hand too, but its letter is X and matches no named colour,
    // so it does not rule itself out.
    for (int i = 1; i <= s.computerCount; ++i) {
      cardName(s, s.computerHand[i]);
      if (!colour.empty() && s.colorLetter == colour) return false;
    }
    return true;
  }
  // Without a named colour only the value can match. A coloured card never has the value W or WD4,
  // so it cannot fit a wild card that has no colour named.
  return (!colour.empty() && c == colour) || v == value;
}

TEST(ChooseComputerCard, OverRandomHandsPlaysOnlyLegalCardsAndDrawsOnlyWhenNoneIs) {
  // The fixed seed repeats the same hands on each run, so a failing round number can be looked up
  // again.
  std::mt19937 rng(2024);
  // Cards are picked independently, so a hand may hold one code more than once. The rules look
  // only at names, so that does no harm here.
  std::uniform_int_distribution<int> anyCode(1, kDeckSize), handSize(1, 8);
  const char* colours[] = {"", "B", "G", "R", "Y"};
  int wd4Played = 0, draws = 0;
  for (int round = 0; round < 20000; ++round) {
    GameState s;
    s.cardInPlay = static_cast<CardCode>(anyCode(rng));
    // Set under coloured cards as well, where it has to be ignored.
    s.wildColor = colours[rng() % 5];
    std::vector<CardCode> hand(handSize(rng));
    for (auto& card : hand) card = static_cast<CardCode>(anyCode(rng));
    setHand(s, hand);

    cardName(s, s.cardInPlay);
    // The expected colour is worked out here, apart from the code under test: the named one for a
    // wild card, the card's own otherwise.
    const std::string colour = isWildCode(s.cardInPlay) ? s.wildColor : s.colorLetter;
    // Saved before legal is called, since that renames cards in the same state.
    const std::string value = s.valueToken;
    bool anyLegal = false;
    for (CardCode card : hand) anyLegal = anyLegal || legal(s, colour, value, card);

    const int slot = chooseComputerCard(s);
    // A draw is right only if no card in the hand was legal. This is the half of the rule that
    // checking the chosen card alone would miss.
    if (slot == 0) {
      ++draws;
      ASSERT_FALSE(anyLegal) << "round " << round;
      continue;
    }
    ASSERT_LE(slot, s.computerCount);
    const CardCode chosen = s.computerHand[slot];
    ASSERT_TRUE(legal(s, colour, value, chosen)) << "round " << round;
    cardName(s, chosen);
    if (s.valueToken == "WD4") ++wd4Played;
  }
  EXPECT_GT(wd4Played, 100);  // the WD4 rule was really put to the test
  EXPECT_GT(draws, 100);
}

TEST(ComputerTurn, PlaysAChosenCardWithoutDrawingOrWaiting) {
  TestGame g;
  // The next card of the pile, R9, would fit too, so a needless draw would show in the count, the
  // index and the waits.
  setUp(g, code('R', "5"), "", {code('G', "5"), code('R', "D2")}, code('R', "9"));
  g.state.computerPlayed = kFalse;
  computerTurn(g.ctx);
  EXPECT_EQ(g.state.cardInPlay, code('R', "D2"));
  EXPECT_EQ(g.state.computerPlayed, kTrue);
  EXPECT_EQ(g.state.computerCount, 2) << "the card leaves the hand in the turn loop";
  EXPECT_EQ(g.state.computerHand[2], code('R', "D2"));
  EXPECT_EQ(g.state.playersTurn, kFalse);
  EXPECT_EQ(g.state.nextDeckIndex, 50);
  EXPECT_TRUE(g.timeline().empty());
}

TEST(ComputerTurn, DrawsAndPlaysADrawnCardThatFits) {
  // Neither G8 nor Y1 fits a red 5, so a draw is forced. The four cards are the four ways of
  // fitting; the WD4 is allowed because the hand holds no red card.
  const std::pair<const char*, CardCode> drawn[] = {{"the colour", code('R', "9")},
                                                    {"the value", code('Y', "5")},
                                                    {"a W", code('Y', "W")},
                                                    {"a WD4", code('G', "WD4")}};
  for (const auto& [what, card] : drawn) {
    SCOPED_TRACE(what);
    TestGame g;
    setUp(g, code('R', "5"), "", {code('G', "8"), code('Y', "1")}, card);
    computerTurn(g.ctx);
    EXPECT_EQ(g.state.computerCount, 3);
    // The drawn card goes to the next free slot and is still there after the move, although it is
    // already in play.
    EXPECT_EQ(g.state.computerHand[3], card);
    EXPECT_EQ(g.state.cardInPlay, card);
    EXPECT_EQ(g.state.computerPlayed, kTrue);
    EXPECT_EQ(g.state.playersTurn, kFalse);
    EXPECT_EQ(g.timeline(), kDrawAndPlay);
  }
}

TEST(ComputerTurn, DrawsAndPassesWhenTheDrawnCardDoesNotFit) {
  TestGame g;
  setUp(g, code('R', "5"), "", {code('G', "8"), code('Y', "1")}, code('B', "2"));
  g.state.computerPlayed = kTrue;  // left over: cleared at the start of every move
  computerTurn(g.ctx);

  EXPECT_EQ(g.state.cardInPlay, code('R', "5"));
  EXPECT_EQ(g.state.computerPlayed, kFalse);
  // Passing hands the turn over inside the move itself. After a played card the flag is left as it
  // was.
  EXPECT_EQ(g.state.playersTurn, kTrue);
  EXPECT_EQ(g.state.computerCount, 3);
  EXPECT_EQ(g.state.computerHand[3], code('B', "2"));
  ASSERT_EQ(g.timeline(), kDrawAndPass);

  const auto waits = g.logOf(LogEntry::Kind::Wait);
  expectText(waits[0].frame, kMessageRow, kTurnLine, color::kLightCyan);
  expectText(waits[1].frame, kMessageRow, kDrawLine, color::kLightCyan);
  // The extra second before the pass still shows the draw line, so the player can read it before
  // it is replaced.
  expectText(waits[3].frame, kMessageRow, kDrawLine, color::kLightCyan);
  expectText(waits[4].frame, kMessageRow, kPassLine, color::kLightCyan);
  EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
}

TEST(ComputerTurn, WithNoColourNamedOnlyADrawnWildCardIsPlayed) {
  const std::pair<CardCode, bool> drawn[] = {
      {code('G', "7"), false}, {code('R', "W"), true}, {code('Y', "WD4"), true}};
  for (const auto& [card, plays] : drawn) {
    TestGame g;
    // B is the block of the W in play, not a named colour. With the empty name, G7 has neither a
    // colour nor a value to match.
    setUp(g, code('B', "W"), "", {code('G', "2"), code('R', "5")}, card);
    computerTurn(g.ctx);
    EXPECT_EQ(g.state.computerPlayed, plays ? kTrue : kFalse) << card;
    EXPECT_EQ(g.state.playersTurn, plays ? kFalse : kTrue) << card;
    EXPECT_EQ(g.timeline(), plays ? kDrawAndPlay : kDrawAndPass) << card;
  }
}

TEST(ComputerTurn, AFullHandTakesNoCardAndPasses) {
  TestGame g;
  // 28 green 8s: none fits a red 5, and there is no room for another card.
  std::vector<CardCode> hand(kHandCapacity, code('G', "8"));
  setUp(g, code('R', "5"), "", hand, code('R', "W"));  // a W it would have played
  computerTurn(g.ctx);
  EXPECT_EQ(g.state.computerCount, kHandCapacity);
  // The W stays in the pile. As no card was taken, the move must pass and must not judge an old
  // card in the last slot as if it had been drawn.
  EXPECT_EQ(g.state.nextDeckIndex, 50);
  EXPECT_EQ(g.state.cardInPlay, code('R', "5"));
  EXPECT_EQ(g.state.computerPlayed, kFalse);
  EXPECT_EQ(g.state.playersTurn, kTrue);
  ASSERT_EQ(g.timeline(), kDrawAndPass);
  expectText(g.logOf(LogEntry::Kind::Wait)[4].frame, kMessageRow, kPassLine, color::kLightCyan);
}

TEST(ComputerTurn, TheCheatModesChangeNoChoice) {
  struct Move {
    CardCode inPlay;
    std::vector<CardCode> hand;
    CardCode nextDraw;
  };
  // One move for each path: a card chosen from the hand, a drawn Y5 that is played, and a drawn B2
  // that leads to a pass.
  const Move moves[] = {
      {code('R', "5"), {code('G', "5"), code('R', "D2"), code('B', "S"), code('R', "R")}, 0},
      {code('R', "5"), {code('G', "8"), code('Y', "1")}, code('Y', "5")},
      {code('R', "5"), {code('G', "8"), code('Y', "1")}, code('B', "2")},
  };
  for (const auto& m : moves) {
    std::vector<std::tuple<CardCode, int, int, std::vector<std::string>>> outcomes;
    for (std::int16_t mode : {kCheatOff, kCheatOn, kSuperCheat}) {
      // A new game for each mode, because a move changes the hand, the card in play and the pile.
      TestGame g;
      setUp(g, m.inPlay, "", m.hand, m.nextDraw);
      g.state.cheatMode = mode;
      computerTurn(g.ctx);
      outcomes.emplace_back(g.state.cardInPlay, g.state.playersTurn, g.state.computerCount,
                            g.timeline());
    }
    // The first outcome, with cheating off, is the measure for the other two, and the waits are
    // compared along with the cards.
    EXPECT_EQ(outcomes[1], outcomes[0]);
    EXPECT_EQ(outcomes[2], outcomes[0]);
  }
}

}  // namespace
}  // namespace telva
