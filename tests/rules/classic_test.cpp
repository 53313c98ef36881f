// The classic computer's order of preference, with no console: every step of the order, and
// over random hands the bit masks' legality the judge's, only cards the rules accept, a draw only
// when none is, and after a draw the drawn card played exactly when the rules take it.

#include "rules/classic.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "rules/hand.hpp"
#include "rules/hand_index.hpp"
#include "rules/judge.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;

// The classic computer's choice before any draw, 0 for a draw.
int choice(const Table& t) {
  // Slots count from 1, so 0 is free to stand for an empty answer.
  return classicCard(TableView(t, Side::Computer)).value_or(0);
}

// Replaces the computer's whole hand. Vector index i goes to slot i + 1, and slot 0 stays 0
// because hands are counted from 1. All the slots are cleared first, so nothing of a longer
// earlier hand stays behind the new count.
void setHand(Table& t, const std::vector<CardCode>& cards) {
  t.computer.cards.fill(0);
  for (std::size_t i = 0; i < cards.size(); ++i) t.computer.cards[i + 1] = cards[i];
  t.computer.count = static_cast<int>(cards.size());
}

// One step of the order: the position, the hand in slot order and the slot that must be chosen.
// The text in what is printed when the case fails, so it states the rule being tried.
struct ChoiceCase {
  const char* what;
  CardCode inPlay;
  const char* wild;
  std::vector<CardCode> hand;
  int slot;  // 0: the computer must draw
};

TEST(ChooseComputerCard, FollowsTheOrderOfPreference) {
  const CardCode r5 = code('R', "5"), w = code('B', "W"), wd4 = code('G', "WD4");
  // In the first case the red 5 is in play. Slot 1 matches its value, slots 2 and 4 match its
  // colour, and the blue S in slot 3 does not fit. Slot 4 is expected although it comes last, so
  // rank decides before position. The second case takes the red R away, and the D2 in slot 2 is
  // then the answer.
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
  // Each case gets a fresh Table, so no named colour or card is carried over, and EXPECT lets the
  // later cases run after a failure.
  for (const auto& c : cases) {
    Table t;
    t.cardInPlay = c.inPlay;
    t.namedColour = testing::colourNamed(c.wild);
    setHand(t, c.hand);
    EXPECT_EQ(choice(t), c.slot) << c.what;
  }
}

// The slots the judge accepts, as a mask of the hand's places (slot s at place s - 1).
std::uint64_t judgedMask(const Table& t) {
  // Slots 1 and 3 accepted out of three give binary 101. The one is widened to 64 bits before the
  // shift, so a full hand of 28 fits.
  std::uint64_t mask = 0;
  for (int slot = 1; slot <= t.computer.count; ++slot)
    if (judge(t, Side::Computer, slot) == Verdict::Accepted) mask |= std::uint64_t{1} << (slot - 1);
  return mask;
}

// The same mask as judgedMask(), from the bit index instead of slot by slot. With no colour to
// follow, kNoColour is passed in place of a colour.
std::uint64_t maskOf(const Table& t) {
  const std::optional<Colour> colour = currentColour(t);
  return playableMask(HandIndex::of(t.computer),
                      colour ? static_cast<std::uint8_t>(*colour) : kNoColour,
                      static_cast<std::uint8_t>(t.cardInPlay));
}

// What the classic computer does once it has drawn the hand's last card.
Action afterDraw(const Table& t) {
  // The state is set just after a draw that took a card, so the hand's last slot counts as the
  // drawn one. The strategy must give an action here, since its answer is dereferenced at once.
  ClassicStrategy classic;
  return *classic.choose(TableView(HandState::at(t, Side::Computer, TurnDraw::Took)));
}

// Each round compares two independent readings of the rules, the masks and the judge, then holds
// both of the strategy's choices, before and after a draw, against the judge's mask.
TEST(ChooseComputerCard, OverRandomHandsTheMaskIsTheJudgeAndTheOrderPlaysOnlyWhatItAccepts) {
  std::mt19937 rng(2024);
  // Codes are drawn independently, so a hand may hold the same card twice or the card in play. A
  // hand has at least one card, which keeps the shift by last - 1 below from going negative.
  std::uniform_int_distribution<int> anyCode(1, kDeckSize), handSize(1, 8);
  const char* colours[] = {"", "B", "G", "R", "Y"};
  int wd4Played = 0, wd4Refused = 0, draws = 0, drawnPlayed = 0;
  for (int round = 0; round < 20000; ++round) {
    Table t;
    t.cardInPlay = static_cast<CardCode>(anyCode(rng));
    // The colour is picked whatever card is in play, so a colour also gets named beside a card
    // that is not wild.
    t.namedColour = testing::colourNamed(colours[rng() % 5]);
    std::vector<CardCode> hand(handSize(rng));
    for (auto& card : hand) card = static_cast<CardCode>(anyCode(rng));
    setHand(t, hand);

    const std::uint64_t judged = judgedMask(t);
    ASSERT_EQ(maskOf(t), judged) << "round " << round;
    for (int slot = 1; slot <= t.computer.count; ++slot)
      if (judge(t, Side::Computer, slot) == Verdict::MustPlayColour) ++wd4Refused;

    const int last = t.computer.count;
    // With three cards and judged at binary 101, shifting by 2 leaves 1: the last card is
    // accepted.
    const bool lastAccepted = (judged >> (last - 1) & 1) != 0;
    const Action drawn = afterDraw(t);
    // Equality checks both directions: an acceptable drawn card must be played, and one that is
    // not must be kept.
    ASSERT_EQ(std::holds_alternative<Play>(drawn), lastAccepted) << "round " << round;
    if (lastAccepted) {
      ASSERT_EQ(std::get<Play>(drawn).slot, last) << "round " << round;
      ++drawnPlayed;
    }

    const int slot = choice(t);
    // A draw is right only when the judge accepts no slot at all. The round ends here because slot
    // 0 holds no card to look up.
    if (slot == 0) {
      ++draws;
      ASSERT_EQ(judged, 0u) << "round " << round;
      continue;
    }
    // The range is checked before the slot is used to index the hand.
    ASSERT_LE(slot, t.computer.count);
    ASSERT_EQ(judge(t, Side::Computer, slot), Verdict::Accepted) << "round " << round;
    if (faceOf(t.computer.cards[slot]) == Face::WildDrawFour) ++wd4Played;
  }
  EXPECT_GT(wd4Played, 100);  // the WD4 rule was really put to the test
  EXPECT_GT(wd4Refused, 100);
  EXPECT_GT(draws, 100);
  EXPECT_GT(drawnPlayed, 100);
}

}  // namespace
}  // namespace telva
