/*
 * Holds the positions that the judge is asked about and turns each into a table. A case names its
 * cards through code() and its colour by letter; judgeTable then lays the hand out for whichever
 * side the test wants, so the same cases serve both sides. The slot in a case counts from 1 in the
 * order its hand is listed, which is the order judgeTable keeps.
 */
#include "support/judge_cases.hpp"

#include "support/game_fixture.hpp"

namespace telva::testing {

const std::vector<JudgeCase>& judgeCases() {
  constexpr Verdict kAccepted = Verdict::Accepted;
  constexpr Verdict kWrong = Verdict::WrongCard;
  constexpr Verdict kColourFirst = Verdict::MustPlayColour;
  // Built on the first call and kept, so the returned reference stays valid for the whole program.
  // Order matters within a hand: with blue 3, red S and WD4 listed, slot 3 offers the WD4. Cases
  // that end at the verdict leave mustPlay empty.
  static const std::vector<JudgeCase> cases = {
      {"W on a number card of a colour the hand holds",
       code('R', "7"),
       "",
       {code('R', "2"), code('X', "W")},
       2,
       kAccepted},
      {"W on a W", code('X', "W"), "G", {code('G', "1"), code('X', "W")}, 2, kAccepted},
      {"W on a WD4", code('X', "WD4"), "Y", {code('X', "W"), code('Y', "5")}, 1, kAccepted},
      {"WD4 on red 7 while a red S is held",
       code('R', "7"),
       "",
       {code('B', "3"), code('R', "S"), code('X', "WD4")},
       3,
       kColourFirst,
       "red"},
      {"WD4 on red 7 with other colours and wild cards only (a green 7 does not count)",
       code('R', "7"),
       "",
       {code('G', "7"), code('X', "W"), code('X', "WD4")},
       3,
       kAccepted},
      {"WD4 on a W named green while a green card is held",
       code('X', "W"),
       "G",
       {code('X', "WD4"), code('R', "4"), code('G', "D2")},
       1,
       kColourFirst,
       "green"},
      {"WD4 on a WD4 named green with no green card",
       code('X', "WD4"),
       "G",
       {code('R', "4"), code('X', "WD4"), code('B', "9")},
       2,
       kAccepted},
      {"WD4 names blue",
       code('B', "0"),
       "",
       {code('X', "WD4"), code('B', "R")},
       1,
       kColourFirst,
       "blue"},
      {"WD4 names yellow on a W named yellow",
       code('X', "W"),
       "Y",
       {code('Y', "8"), code('X', "WD4")},
       2,
       kColourFirst,
       "yellow"},
      {"blue 3 on a W named blue", code('X', "W"), "B", {code('B', "3")}, 1, kAccepted},
      {"red 3 on a W named blue, though a 3 was played before it",
       code('X', "W"),
       "B",
       {code('R', "3")},
       1,
       kWrong},
      {"green D2 on a WD4 named green", code('X', "WD4"), "G", {code('G', "D2")}, 1, kAccepted},
      {"a number card while no colour was named", code('X', "W"), "", {code('B', "3")}, 1, kWrong},
      {"red 7 on green 7", code('G', "7"), "", {code('R', "7")}, 1, kAccepted},
      {"red D2 on blue D2", code('B', "D2"), "", {code('R', "D2")}, 1, kAccepted},
      {"green R on green 4", code('G', "4"), "", {code('G', "R")}, 1, kAccepted},
      {"red S on blue S", code('B', "S"), "", {code('R', "S")}, 1, kAccepted},
      {"red S on blue R", code('B', "R"), "", {code('R', "S")}, 1, kWrong},
      {"red 7 on green 8", code('G', "8"), "", {code('Y', "1"), code('R', "7")}, 2, kWrong},
      {"a stale colour name is ignored on a number card",
       code('G', "8"),
       "R",
       {code('R', "7")},
       1,
       kWrong},
  };
  return cases;
}

// Only the hand of the given side is filled; the other stays as a new Table has it.
Table judgeTable(const JudgeCase& c, Side side) {
  Table t;
  HandCards& hand = t.hand(side);
  hand.cards.fill(0);
  // The count rises before it is used as an index, so the first card goes to slot 1 and slot 0
  // stays 0.
  for (CardCode card : c.hand) hand.cards[++hand.count] = card;
  t.cardInPlay = c.inPlay;
  // Set whatever card is in play, which the stale colour case needs: red is named there while a
  // green 8 lies on the table. An empty letter gives no colour.
  t.namedColour = colourNamed(c.wildColour);
  return t;
}

}  // namespace telva::testing
