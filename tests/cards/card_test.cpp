// Card codes: names by block and position, points, hand totals.

#include "cards/card.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;

// The value token of each position in a colour block, as the deck is numbered.
std::string tokenAtPosition(int p) {
  if (p == 1) return "0";
  // Integer division pairs the positions: 2 and 3 give 1, 18 and 19 give 9. Zero has a single
  // position, which is why it is handled first.
  if (p <= 19) return std::to_string(p / 2);
  if (p <= 21) return "D2";
  if (p <= 23) return "R";
  if (p <= 25) return "S";
  return p == 26 ? "W" : "WD4";
}

TEST(CardName, EveryCodeByBlockAndPosition) {
  const char* blockLetters[] = {"B", "G", "R", "Y"};
  GameState s;
  for (int block = 0; block < 4; ++block) {
    for (int p = 1; p <= 27; ++p) {
      // Blocks are 27 codes long and positions start at 1: block 2, position 22 is 27 * 2 + 22 =
      // 76, the red R.
      const auto c = static_cast<CardCode>(27 * block + p);
      const std::string token = tokenAtPosition(p);
      // The last two positions of a block are wild, so their letter is X whatever the block's
      // colour.
      const std::string letter = p >= 26 ? "X" : blockLetters[block];
      SCOPED_TRACE("code " + std::to_string(c));
      EXPECT_EQ(cardName(s, c), letter + token);
      // cardName also leaves the two parts of the name in the state, where other code reads them.
      EXPECT_EQ(s.colorLetter, letter);
      EXPECT_EQ(s.valueToken, token);
      EXPECT_EQ(isWildCode(c), p >= 26);
    }
  }
}

TEST(CardName, NamedExamples) {
  // The picks sit on block edges: 27 ends the blue block and 28 opens the green one; 53 is 27 +
  // 26, a wild card inside green.
  const std::pair<int, const char*> cases[] = {
      {1, "B0"},    {2, "B1"},  {3, "B1"},    {19, "B9"},   {20, "BD2"}, {22, "BR"},
      {24, "BS"},   {26, "XW"}, {27, "XWD4"}, {28, "G0"},   {53, "XW"},  {76, "RR"},
      {81, "XWD4"}, {82, "Y0"}, {100, "Y9"},  {108, "XWD4"}};
  GameState s;
  for (const auto& [c, name] : cases) {
    EXPECT_EQ(cardName(s, static_cast<CardCode>(c)), name) << "code " << c;
  }
}

TEST(CardName, WildInsideTheBlueBlockHasNoColour) {
  GameState s;
  // Code 26 lies in the block whose letter is B, so a letter taken from the block alone would be
  // wrong here.
  cardName(s, 26);
  EXPECT_EQ(s.colorLetter, "X");
  EXPECT_EQ(s.valueToken, "W");
}

TEST(CardName, TheDeckHoldsTheRightCards) {
  GameState s;
  std::map<std::string, int> byName;
  for (int c = 1; c <= kDeckSize; ++c) ++byName[cardName(s, static_cast<CardCode>(c))];
  EXPECT_EQ(byName["XW"], 4);
  EXPECT_EQ(byName["XWD4"], 4);
  for (const char* colour : {"B", "G", "R", "Y"}) {
    const std::string l = colour;
    EXPECT_EQ(byName[l + "0"], 1) << l;
    for (int v = 1; v <= 9; ++v) EXPECT_EQ(byName[l + std::to_string(v)], 2) << l << v;
    for (const char* word : {"D2", "R", "S"}) EXPECT_EQ(byName[l + word], 2) << l << word;
  }
  // 4 colours with 13 names each and 2 wild names make 54. An unexpected name would raise the
  // number even though the counts above hold.
  EXPECT_EQ(byName.size(), 4u * (1 + 9 + 3) + 2);
}

TEST(CardName, CodesOutsideTheDeckGiveEmptyTexts) {
  GameState s;
  // 0 marks an empty hand slot and 109 is the first code past the deck.
  for (int c : {0, 109, -1}) {
    EXPECT_EQ(cardName(s, static_cast<CardCode>(c)), "");
    EXPECT_EQ(s.valueToken, "");
    EXPECT_FALSE(isWildCode(static_cast<CardCode>(c)));
  }
}

TEST(CardPoints, ByValueToken) {
  const std::pair<const char*, int> cases[] = {{"0", 0},  {"1", 1},   {"5", 5},
                                               {"9", 9},  {"D2", 20}, {"R", 20},
                                               {"S", 20}, {"W", 50},  {"WD4", 50}};
  for (const auto& [token, points] : cases) EXPECT_EQ(cardPoints(token), points) << token;
}

TEST(CardPoints, NumberTokensCompareByCharacterCodes) {
  for (const char* t : {"0", "4", "9"}) EXPECT_TRUE(isNumberToken(t)) << t;
  // The empty token, which codes outside the deck produce, must not pass for a number.
  for (const char* t : {"D2", "R", "S", "W", "WD4", ""}) EXPECT_FALSE(isNumberToken(t)) << t;
}

struct HandCase {
  const char* what;
  std::vector<CardCode> cards;
  int points;
};

TEST(HandPoints, Totals) {
  // The word cards add up as 20 + 20 + 20 + 50 + 50 = 160, and the mixed hand as 7 + 7 + 50 = 64.
  const HandCase cases[] = {
      {"empty hand", {}, 0},
      {"only a zero", {code('G', "0")}, 0},
      {"one of each word card",
       {code('B', "D2"), code('G', "R"), code('Y', "S"), code('R', "W"), code('R', "WD4")},
       160},
      {"G7, Y7 and a W", {code('G', "7"), code('Y', "7"), code('B', "W")}, 64},
      {"numbers add their face values", {code('R', "9", 2), code('B', "3"), code('Y', "1")}, 13},
  };
  for (const auto& c : cases) {
    GameState s;
    Hand h{};
    int n = 0;
    // Hands are filled from slot 1, hence the increment before the store; slot 0 holds no card.
    for (CardCode card : c.cards) h[++n] = card;
    EXPECT_EQ(handPoints(s, h, n), c.points) << c.what;
  }
}

TEST(HandPoints, LeavesTheLastCardNamedOrTheTextsAloneWhenEmpty) {
  GameState s;
  Hand h{};
  h[1] = code('R', "W");
  h[2] = code('Y', "S");
  // Counting names the cards in slot order, so the parts of the last one, Y and S, remain in the
  // state.
  handPoints(s, h, 2);
  EXPECT_EQ(s.colorLetter, "Y");
  EXPECT_EQ(s.valueToken, "S");

  s.colorLetter = "G";
  s.valueToken = "4";
  // With a count of 0 no card is named, so the texts set just before must survive.
  EXPECT_EQ(handPoints(s, h, 0), 0);
  EXPECT_EQ(s.colorLetter, "G");
  EXPECT_EQ(s.valueToken, "4");
}

TEST(HandPoints, CountsOnlySlotsUpToTheCount) {
  GameState s;
  Hand h{};
  h[1] = code('B', "5");
  h[2] = code('B', "W");  // beyond the count: not part of the hand
  // Counting the second slot as well would give 55.
  EXPECT_EQ(handPoints(s, h, 1), 5);
}

TEST(CurrentColor, IsTheNamedColourOnAWildCardAndTheCardsOwnOtherwise) {
  struct Case {
    CardCode inPlay;
    std::string wildColor;
    std::string expected;
  };
  // The red 7 comes with B still named as the wild colour: a leftover name must not override a
  // coloured card. The wild cards have only X as their own letter, so the named colour has to
  // answer for them.
  const std::vector<Case> cases = {
      {code('R', "7"), "B", "R"},
      {code('Y', "D2"), "", "Y"},
      {code('X', "W"), "B", "B"},
      {code('X', "WD4", 2), "G", "G"},
  };
  for (const auto& tc : cases) {
    testing::TestGame g;
    g.state.cardInPlay = tc.inPlay;
    g.state.wildColor = tc.wildColor;
    EXPECT_EQ(currentColor(g.state), tc.expected) << tc.inPlay;
  }
}

}  // namespace
}  // namespace telva
