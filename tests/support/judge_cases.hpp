#pragma once
// The judge's table: a card offered on a card in play, with the colour named for a wild card in
// play, and what the rules say. The rules' test asks the judge; the human player's test shows the
// refusals.

#include <string>
#include <vector>

#include "rules/judge.hpp"

namespace telva::testing {

struct JudgeCase {
  const char* what;
  CardCode inPlay;
  std::string wildColour;  // "B", "G", "R", "Y"; "" for none named
  std::vector<CardCode> hand;
  int slot;
  Verdict verdict;
  const char* mustPlay = "";  // with MustPlayColour: the colour the refusal names
};

const std::vector<JudgeCase>& judgeCases();

// A table whose card in play is the case's, `hand` the cards of `side`, from slot 1 on.
Table judgeTable(const JudgeCase& c, Side side);

}  // namespace telva::testing
