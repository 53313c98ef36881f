// Card codes: colours, faces and names by block and position, points, hand totals.

#include "rules/card.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rules/table.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;

// The value token of each position in a colour block, as the deck is numbered.
std::string tokenAtPosition(int p) {
  if (p == 1) return "0";
  // Each digit from 1 to 9 has two neighbouring positions, which integer division maps to one
  // value: 2 and 3 give 1, 18 and 19 give 9. The lone 0 at position 1 is handled before this.
  if (p <= 19) return std::to_string(p / 2);
  if (p <= 21) return "D2";
  if (p <= 23) return "R";
  if (p <= 25) return "S";
  return p == 26 ? "W" : "WD4";
}

// Walks all four blocks of 27 codes, so every card is checked. Block 2 with position 22 is 27 * 2
// + 22 = 76, the red R.
TEST(CardName, EveryCodeByBlockAndPosition) {
  const char* blockLetters[] = {"B", "G", "R", "Y"};
  for (int block = 0; block < 4; ++block) {
    for (int p = 1; p <= 27; ++p) {
      const auto c = static_cast<CardCode>(27 * block + p);
      const std::string token = tokenAtPosition(p);
      // The last two positions are wild in each block, so their letter is X whatever block they
      // sit in.
      const std::string letter = p >= 26 ? "X" : blockLetters[block];
      SCOPED_TRACE("code " + std::to_string(c));
      EXPECT_EQ(cardName(c), letter + token);
      EXPECT_EQ(std::string(1, colourLetter(colourOf(c))), letter);
      EXPECT_EQ(faceToken(faceOf(c)), token);
      // The cast relies on the enum listing its colours in block order: blue 0, green 1, red 2,
      // yellow 3.
      EXPECT_EQ(colourOf(c), p >= 26 ? Colour::Wild : static_cast<Colour>(block));
      EXPECT_EQ(isWildCode(c), p >= 26);
    }
  }
}

TEST(CardName, NamedExamples) {
  // Picked around the block edges: 27 is the last code of the blue block and 28 the first of the
  // green; 100 is 81 + 19, the second yellow 9.
  const std::pair<int, const char*> cases[] = {
      {1, "B0"},    {2, "B1"},  {3, "B1"},    {19, "B9"},   {20, "BD2"}, {22, "BR"},
      {24, "BS"},   {26, "XW"}, {27, "XWD4"}, {28, "G0"},   {53, "XW"},  {76, "RR"},
      {81, "XWD4"}, {82, "Y0"}, {100, "Y9"},  {108, "XWD4"}};
  for (const auto& [c, name] : cases) {
    EXPECT_EQ(cardName(static_cast<CardCode>(c)), name) << "code " << c;
  }
}

TEST(CardName, WildInsideTheBlueBlockHasNoColour) {
  EXPECT_EQ(colourOf(26), Colour::Wild);
  EXPECT_EQ(faceOf(26), Face::Wild);
  EXPECT_EQ(colourLetter(colourOf(26)), 'X');
}

// The accessors are usable where the compiler needs a value.
static_assert(colourOf(81) == Colour::Wild && faceOf(81) == Face::WildDrawFour);
// Code 81 is the last of the red block, not the first of the yellow one, which begins at 82.
// Dividing the code by 27 without first taking off 1 would get this edge wrong.
static_assert(colourOf(82) == Colour::Yellow && faceOf(82) == Face::N0 && points(faceOf(82)) == 0);
// 75 is 54 + 21, the second D2 position of the red block.
static_assert(faceOf(75) == Face::DrawTwo && faceToken(Face::DrawTwo) == "D2");

// Counts how often each name occurs over the whole deck: one 0 and two of every other card per
// colour, and four of each wild card, 108 in all.
TEST(CardName, TheDeckHoldsTheRightCards) {
  std::map<std::string, int> byName;
  for (int c = 1; c <= kDeckSize; ++c) ++byName[cardName(static_cast<CardCode>(c))];
  EXPECT_EQ(byName["XW"], 4);
  EXPECT_EQ(byName["XWD4"], 4);
  for (const char* colour : {"B", "G", "R", "Y"}) {
    const std::string l = colour;
    EXPECT_EQ(byName[l + "0"], 1) << l;
    for (int v = 1; v <= 9; ++v) EXPECT_EQ(byName[l + std::to_string(v)], 2) << l << v;
    for (const char* word : {"D2", "R", "S"}) EXPECT_EQ(byName[l + word], 2) << l << word;
  }
  // Thirteen names for each of four colours and two wild ones make 54; a wrongly formed name would
  // push the count above that.
  EXPECT_EQ(byName.size(), 4u * (1 + 9 + 3) + 2);
}

TEST(CardName, CodesOutsideTheDeckAreNoCard) {
  // An empty slot's 0, the first code past the deck, and a negative one.
  for (int c : {0, 109, -1}) {
    const auto code = static_cast<CardCode>(c);
    EXPECT_EQ(cardName(code), "");
    EXPECT_FALSE(isCard(code));
    EXPECT_FALSE(isWildCode(code));
    EXPECT_FALSE(isNumberCard(code));
    // Colour::Wild is also the answer for no card at all, so it takes isWildCode to tell that a
    // code really is a wild card.
    EXPECT_EQ(colourOf(code), Colour::Wild);
  }
}

TEST(CardPoints, ByFace) {
  const std::pair<Face, int> cases[] = {
      {Face::N0, 0},    {Face::N1, 1},       {Face::N5, 5},
      {Face::N9, 9},    {Face::DrawTwo, 20}, {Face::Reverse, 20},
      {Face::Skip, 20}, {Face::Wild, 50},    {Face::WildDrawFour, 50}};
  for (const auto& [face, value] : cases) EXPECT_EQ(points(face), value) << faceToken(face);
}

TEST(CardPoints, OnlyTheTenDigitsAreNumbers) {
  for (Face f : {Face::N0, Face::N4, Face::N9}) EXPECT_TRUE(isNumber(f)) << faceToken(f);
  for (Face f : {Face::DrawTwo, Face::Reverse, Face::Skip, Face::Wild, Face::WildDrawFour})
    EXPECT_FALSE(isNumber(f)) << faceToken(f);
}

struct HandCase {
  const char* what;
  std::vector<CardCode> cards;
  int points;
};

// The word cards show the sum best: 20 for each of D2, R and S and 50 for each of the two wild
// cards make 160.
TEST(HandPoints, Totals) {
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
    Hand h{};
    int n = 0;
    // Slot 0 is never filled; n is raised first and ends as the count that handPoints needs.
    for (CardCode card : c.cards) h[++n] = card;
    EXPECT_EQ(handPoints(h, n), c.points) << c.what;
  }
}

// Counting the stray W too would give 55 instead of 5.
TEST(HandPoints, CountsOnlySlotsUpToTheCount) {
  Hand h{};
  h[1] = code('B', "5");
  h[2] = code('B', "W");  // beyond the count: not part of the hand
  EXPECT_EQ(handPoints(h, 1), 5);
}

// A name left over from an earlier wild card must not override a coloured card, so red 7 with blue
// named is still red. With no card in play there is no colour, even if one is named; since
// colourOf gives Wild for code 0 as well, testing the colour alone would not be enough.
TEST(CurrentColour, IsTheNamedColourOnAWildCardAndTheCardsOwnOtherwise) {
  struct Case {
    CardCode inPlay;
    std::optional<Colour> named;
    std::optional<Colour> expected;
  };
  const std::vector<Case> cases = {
      {code('R', "7"), Colour::Blue, Colour::Red},
      {code('Y', "D2"), std::nullopt, Colour::Yellow},
      {code('X', "W"), Colour::Blue, Colour::Blue},
      {code('X', "WD4", 2), Colour::Green, Colour::Green},
      {code('X', "W"), std::nullopt, std::nullopt},
      {0, Colour::Red, std::nullopt},
  };
  for (const auto& tc : cases) {
    // A fresh table per case, so no named colour carries over from the one before.
    Table t;
    t.cardInPlay = tc.inPlay;
    t.namedColour = tc.named;
    EXPECT_EQ(currentColour(t), tc.expected) << tc.inPlay;
  }
}

}  // namespace
}  // namespace telva
