/*
 * Checks what follows once a card lies in play: the colour a wild card names, the second move a
 * skip or reverse grants, and the cards a penalty makes the other side draw. The tests set up a
 * TestGame by writing hands, deck and card in play straight into its state, then call
 * applyCardEffect for the side that played. The scripted console logs waits, pauses, tones and key
 * reads with the screen at that moment, so the tests compare the order of events, the frames shown
 * and the final state. Keys must be queued before the call, because the effect reads them while it
 * runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/human_player.hpp"
#include "rules/classic.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::applyCardEffect;
using testing::code;
using testing::readable;
using testing::TestGame;

// Puts cards on the draw pile from slot 16, the first slot drawn after the deal.
void stackDeck(TestGame& g, const std::vector<CardCode>& cards) {
  // Writes only the slots it is given cards for: four cards fill 16 to 19 and leave the later ones
  // as they were. A test must therefore stack at least as many cards as it expects to be drawn.
  int slot = 16;
  for (CardCode c : cards) g.state.hand.table.deck[slot++] = c;
  g.state.hand.table.nextDeckIndex = 16;
}

void setComputerHand(TestGame& g, const std::vector<CardCode>& cards) {
  // Hands count from slot 1, so slot 0 stays 0 and the index is raised before each write. Clearing
  // first keeps cards of the earlier hand from lingering beyond the new count.
  g.state.hand.table.computer.cards.fill(0);
  int i = 0;
  for (CardCode c : cards) g.state.hand.table.computer.cards[++i] = c;
  g.state.hand.table.computer.count = static_cast<std::int16_t>(i);
}

// Returns the first n cards of a fixed list, so repeat('B', 3) gives the blue 0 and both blue 1s.
// The list has 25 entries and n is not checked, so it must not exceed 25.
std::vector<CardCode> repeat(char colour, int n) {
  // Distinct cards of one colour: the nineteen numbers and six word cards of a block.
  static const char* tokens[] = {"0", "1", "1", "2", "2", "3", "3",  "4",  "4", "5", "5", "6", "6",
                                 "7", "7", "8", "8", "9", "9", "D2", "D2", "R", "R", "S", "S"};
  // Runs in step with tokens: entry i tells which of the two copies of that card is meant, which
  // keeps the codes distinct. A token added above needs its copy number here.
  static const int copies[] = {1, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2,
                               1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
  std::vector<CardCode> out;
  for (int i = 0; i < n; ++i) out.push_back(code(colour, tokens[i], copies[i]));
  return out;
}

// Keeps the order of the parts. The tie cases use this to put the losing colour first in the hand,
// so that a choice made by position would fail.
std::vector<CardCode> join(std::initializer_list<std::vector<CardCode>> parts) {
  std::vector<CardCode> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The named colour's letter, empty when none is named.
std::string namedLetter(const TestGame& g) {
  // The empty string lets a comparison fail with a readable value when no colour was named, where
  // reading the empty optional would be undefined.
  const auto c = g.state.hand.table.namedColour;
  return c ? std::string(1, colourLetter(*c)) : std::string();
}

// None of the three codes is built with red, yet red is the expected choice for a hand of wild
// cards only. The answer thus cannot come from the letter inside a wild card's code.
const std::vector<CardCode> kWilds = {code('B', "W"), code('G', "WD4"), code('Y', "W")};

struct ColourRuleCase {
  const char* what;
  std::vector<CardCode> hand;
  std::string expected;
};

TEST(ComputerColorChoice, NamesTheColourItHoldsMostOfWithRedBlueGreenYellowBreakingTies) {
  // A larger count wins only below 11: blue 12 against red 11 gives red, as a tie would, and
  // yellow 12 against blue 11 gives blue. Yellow 5 against blue 4 shows the plain comparison. An
  // empty hand must still yield a colour, and that is red.
  const std::vector<ColourRuleCase> cases = {
      {"blue 3, red 3, green 1", join({repeat('B', 3), repeat('R', 3), repeat('G', 1)}), "R"},
      {"green 2, yellow 2", join({repeat('Y', 2), repeat('G', 2)}), "G"},
      {"blue 12, red 11: both 11 or more", join({repeat('B', 12), repeat('R', 11)}), "R"},
      {"yellow 12, blue 11: both 11 or more", join({repeat('Y', 12), repeat('B', 11)}), "B"},
      {"yellow 5, blue 4", join({repeat('Y', 5), repeat('B', 4)}), "Y"},
      {"green 1, blue 1", join({repeat('G', 1), repeat('B', 1)}), "B"},
      {"yellow 1 and wild cards, which count for no colour", join({kWilds, repeat('Y', 1)}), "Y"},
      {"wild cards only", kWilds, "R"},
      {"no card left", {}, "R"},
  };
  for (const auto& tc : cases) {
    TestGame g;
    setComputerHand(g, tc.hand);
    const Colour named = classicColour(TableView(g.state.hand.table, Side::Computer));
    EXPECT_EQ(std::string(1, colourLetter(named)), tc.expected) << tc.what;
  }
}

struct Shown {
  const char* name;
  int colour;
  const char* label;
};

// Gives the name, the colour number and the label expected on the screen for a letter. Anything
// but B, G or R falls through to yellow. The spaces in the labels count, since expectColoured
// compares them too.
Shown shownFor(const std::string& letter) {
  if (letter == "B") return {"Blue", 9, " Blue "};
  if (letter == "G") return {"Green", 2, " Green "};
  if (letter == "R") return {"Red", 4, "  Red "};
  return {"Yellow", 14, "Yellow"};
}

void expectColoured(const Screen& s, int row, int column, const std::string& text, int fg) {
  EXPECT_EQ(s.textAt(row, column, static_cast<int>(text.size())), text) << "row " << row;
  // Each cell under the text is checked, blanks included, so padding at the end of an expected
  // message also has to carry the right colours.
  for (int c = column; c < column + static_cast<int>(text.size()); ++c) {
    EXPECT_EQ(s.at(row, c).fg, fg) << "row " << row << " column " << c;
    EXPECT_EQ(s.at(row, c).bg, color::kBlack) << "row " << row << " column " << c;
  }
}

TEST(WildColour, TheComputerAnnouncesItsChoiceShowsItAndLabelsIt) {
  const std::vector<ColourRuleCase> cases = {
      {"mostly green", join({repeat('G', 2), repeat('B', 1)}), "G"},
      {"yellow only", repeat('Y', 1), "Y"},
      {"wild cards only still name a colour", kWilds, "R"},
      {"its last card", {}, "R"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    TestGame g;
    setComputerHand(g, tc.hand);
    g.state.hand.table.cardInPlay = code('R', "W");
    EXPECT_FALSE(applyCardEffect(g, Side::Computer)) << "a W grants no second move";

    const Shown want = shownFor(tc.expected);
    EXPECT_EQ(namedLetter(g), tc.expected);
    // Stops the test here when the events differ, which protects the indexing of waits[0] and
    // waits[1] below.
    ASSERT_EQ(g.timeline(), (std::vector<std::string>{"W1.5", "W1"}));
    const auto waits = g.logOf(LogEntry::Kind::Wait);
    expectColoured(waits[0].frame, 20, 1, "Let's make this one . . . ", 11);
    // The announcement takes columns 1 to 26 and the name starts at 28, so columns 27 to 36 must
    // still be blank during the first wait.
    EXPECT_EQ(waits[0].frame.textAt(kMessageRow, 27, 10), std::string(10, ' '))
        << "chosen after the pause";
    expectColoured(waits[1].frame, 20, 28, want.name, want.colour);
    expectColoured(waits[1].frame, 24, 69, want.label, want.colour);
    // The message line is emptied at the end, while the label in row 24 stays as the lasting sign
    // of the named colour.
    EXPECT_EQ(g.text(kMessageRow, 1, 65), std::string(65, ' '));
    expectColoured(g.con.screen(), 24, 69, want.label, want.colour);
  }
}

struct PromptCase {
  // The last key answers the prompt; those before it must be ignored, Escape and Enter among them.
  std::vector<Input> keys;
  std::string letter;
};

TEST(WildColour, ThePlayerIsAskedAndOnlyTheFourLettersInEitherCaseAnswer) {
  const std::vector<PromptCase> cases = {
      {{'x', key::kEnterKey, key::kUp, key::kEnd, 'g'}, "G"},
      {{'B'}, "B"},
      {{'5', key::kEscKey, 'r'}, "R"},
      {{'?', 'Y'}, "Y"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.letter);
    TestGame g;
    g.state.hand.table.cardInPlay = code('B', "W");
    for (const auto& k : tc.keys) g.backend.press(k);
    std::vector<Screen> seen;  // the screen as each key was taken
    g.backend.onInputTaken([&](const Input&) { seen.push_back(g.con.screen()); });
    applyCardEffect(g, Side::Player);

    EXPECT_EQ(namedLetter(g), tc.letter);
    EXPECT_EQ(g.backend.keysLeft(), 0u);
    EXPECT_TRUE(g.logOf(LogEntry::Kind::Tone).empty()) << "ignored keys make no sound";
    // Guards seen.front() below, and shows that the effect took one input per scripted key.
    ASSERT_EQ(seen.size(), tc.keys.size());
    // The prompt, each letter in its own colour; ignored keys change nothing on the screen.
    const Screen& prompt = seen.front();
    EXPECT_EQ(prompt.textAt(kMessageRow, 1, 24), "What color?  ( B G R Y )");
    // Entry c - 1 is the colour of column c. B stands in column 16, G in 18, R in 20 and Y in 22,
    // and the blank after each letter shares its colour, which gives the pairs 9 9, 2 2 and 4 4.
    const int colours[24] = {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
                             14, 14, 14, 9,  9,  2,  2,  4,  4,  14, 14, 14};
    for (int c = 1; c <= 24; ++c) EXPECT_EQ(prompt.at(20, c).fg, colours[c - 1]) << c;
    for (const Screen& s : seen) EXPECT_EQ(s, prompt);

    const Shown want = shownFor(tc.letter);
    ASSERT_EQ(g.timeline(), std::vector<std::string>{"W1"});
    const Screen shown = g.logOf(LogEntry::Kind::Wait)[0].frame;
    // The name starts at column 27 here, one column left of where the computer's choice puts it.
    expectColoured(shown, 20, 27, want.name, want.colour);
    expectColoured(shown, 24, 69, want.label, want.colour);
    EXPECT_EQ(g.text(kMessageRow, 1, 65), std::string(65, ' '));
  }
}

struct ExtraMoveCase {
  CardCode card;
  Side side;
  bool movesAgain;
};

TEST(ApplyCardEffect, SkipAndReverseGrantAnotherMoveSilentlyANumberCardDoesNothing) {
  const std::vector<ExtraMoveCase> cases = {
      {code('R', "S"), Side::Player, true},  {code('G', "S", 2), Side::Computer, true},
      {code('B', "R"), Side::Player, true},  {code('Y', "R"), Side::Computer, true},
      {code('B', "7"), Side::Player, false}, {code('Y', "0"), Side::Computer, false},
  };
  for (const auto& tc : cases) {
    TestGame g;
    g.state.hand.table.cardInPlay = tc.card;
    const Screen before = g.con.screen();
    EXPECT_EQ(applyCardEffect(g, tc.side), tc.movesAgain) << tc.card;
    // An empty log rules out waits, pauses, tones and key reads at once; the next check rules out
    // a change that was drawn without any of them.
    EXPECT_TRUE(g.backend.log().empty()) << tc.card;
    EXPECT_EQ(g.con.screen(), before) << tc.card;
  }
}

struct PenaltyCase {
  const char* what;
  CardCode card;
  Side side;  // who played it
  int n;
  std::string message;
  std::vector<Input> colourKeys;  // the player's answer to the colour prompt
  // The timeline entries that naming the colour adds before the penalty. Their number is also the
  // offset of the first draw among the logged waits.
  std::vector<std::string> colourWaits;
};

TEST(ApplyCardEffect, PenaltyCardsAreAnnouncedAndDrawnOneByOne) {
  const std::vector<PenaltyCase> cases = {
      {"the player's D2",
       code('R', "D2"),
       Side::Player,
       2,
       "Computer must draw two cards.        ",
       {},
       {}},
      {"the computer's D2",
       code('G', "D2"),
       Side::Computer,
       2,
       "You must draw two cards.          ",
       {},
       {}},
      {"the player's WD4",
       code('Y', "WD4"),
       Side::Player,
       4,
       "Computer must draw four cards.        ",
       {'y'},
       {"W1"}},
      {"the computer's WD4",
       code('B', "WD4"),
       Side::Computer,
       4,
       "You must draw four cards.         ",
       {},
       {"W1.5", "W1"}},
  };
  const std::vector<CardCode> pile = {code('B', "9"), code('G', "5"), code('R', "1"),
                                      code('Y', "6")};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    TestGame g;
    const std::vector<CardCode> playerCards = repeat('B', 7);
    const std::vector<CardCode> computerCards = repeat('G', 3);
    g.state.hand.table.player.cards.fill(0);
    for (int i = 0; i < 7; ++i) g.state.hand.table.player.cards[i + 1] = playerCards[i];
    g.state.hand.table.player.count = 7;
    setComputerHand(g, computerCards);
    stackDeck(g, pile);
    g.state.hand.table.cardInPlay = tc.card;
    // Drawing the board adds to what the console has seen, so the log is cleared after it and
    // holds the events of the effect alone.
    redrawBoard(g.ctx, g.table());  // the board as the play left it
    g.backend.clearLog();
    for (const auto& k : tc.colourKeys) g.backend.press(k);
    EXPECT_TRUE(applyCardEffect(g, tc.side));

    const bool computerDraws = tc.side == Side::Player;
    EXPECT_EQ(g.state.hand.table.nextDeckIndex, 16 + tc.n);
    const Hand& drawer =
        computerDraws ? g.state.hand.table.computer.cards : g.state.hand.table.player.cards;
    // The hand sizes set above. Drawn cards are appended, so for the player's D2 the pile's first
    // two cards must land in the computer's slots 4 and 5.
    const int before = computerDraws ? 3 : 7;
    EXPECT_EQ(computerDraws ? g.state.hand.table.computer.count : g.state.hand.table.player.count,
              before + tc.n);
    EXPECT_EQ(computerDraws ? g.state.hand.table.player.count : g.state.hand.table.computer.count,
              computerDraws ? 7 : 3)
        << "the side that played draws nothing";
    for (int i = 0; i < tc.n; ++i) EXPECT_EQ(drawer[before + 1 + i], pile[i]) << i;

    // Each drawn card gives a pause on the message and then a wait on the draw, and one more pause
    // closes the penalty. The computer's D2 reads P1, W0.5, P1, W0.5, P1; its WD4 has W1.5 and W1
    // in front.
    std::vector<std::string> expected = tc.colourWaits;
    for (int i = 0; i < tc.n; ++i) {
      expected.push_back("P1");
      expected.push_back("W0.5");
    }
    expected.push_back("P1");
    ASSERT_EQ(g.timeline(), expected);

    const auto pauses = g.logOf(LogEntry::Kind::Pause);
    const auto waits = g.logOf(LogEntry::Kind::Wait);
    const std::size_t firstDraw = tc.colourWaits.size();
    for (int i = 0; i < tc.n; ++i) {
      SCOPED_TRACE("card " + std::to_string(i + 1));
      const Screen& announced = pauses[i].frame;
      expectColoured(announced, 20, 1, tc.message, computerDraws ? 11 : 14);
      // The draw's own line, in the colour of the side that draws.
      expectColoured(waits[firstDraw + i].frame, 20, 1, "Drawing a card . . . .",
                     computerDraws ? 11 : 14);
      if (computerDraws) {
        // The computer's line is rewritten with its new count before the next message.
        const std::string count = "= " + std::to_string(before + i) + " ";
        EXPECT_NE(readable(announced.rowText(25)).find(count), std::string::npos)
            << readable(announced.rowText(25));
      } else {
        // The hand is laid out again after every card: card 7 + i is on the screen, the next is
        // not.
        const int shownSlot = 7 + i;
        const int nextSlot = 8 + i;
        // Top left cell of a slot, with seven cards to a row, rows 6 apart and columns 11 apart.
        // Slot 7 gives row 3, column 67, and slot 8 wraps to row 9, column 1.
        auto corner = [](int slot) {
          return std::pair<int, int>{3 + 6 * ((slot - 1) / 7), 1 + 11 * ((slot - 1) % 7)};
        };
        EXPECT_EQ(announced.at(corner(shownSlot).first, corner(shownSlot).second).ch, 218);
        EXPECT_EQ(announced.at(corner(nextSlot).first, corner(nextSlot).second).ch, ' ');
      }
    }
    if (computerDraws) {
      const std::string count = "= " + std::to_string(before + tc.n) + " ";
      EXPECT_NE(g.row(kComputerRow).find(count), std::string::npos) << g.row(kComputerRow);
    } else {
      // The last drawn card is in slot 7 + n, in the second row: column 12 for slot 9 after a D2,
      // column 34 for slot 11 after a WD4.
      EXPECT_EQ(g.cell(9, 1 + 11 * (tc.n - 1)).ch, 218) << "the last card drawn is laid out";
      EXPECT_EQ(g.cell(kHandTopRow, 1).fg, color::kWhite) << "the first card carries the highlight";
    }
    if (tc.n == 2) {
      EXPECT_EQ(g.text(kMessageRow, 1, 22), "Drawing a card . . . .")
          << "a D2 leaves the last draw shown";
    } else {
      EXPECT_EQ(g.text(kMessageRow, 1, 65), std::string(65, ' '))
          << "a WD4 clears the message line";
    }
  }
}

TEST(ApplyCardEffect, TheWildDrawFourNamesItsColourBeforeThePenalty) {
  TestGame g;
  stackDeck(g, {code('B', "1"), code('B', "2"), code('B', "3"), code('B', "4")});
  setComputerHand(g, repeat('Y', 2));
  g.state.hand.table.cardInPlay = code('R', "WD4");
  g.backend.press('b');
  applyCardEffect(g, Side::Player);
  EXPECT_EQ(g.state.hand.table.namedColour, Colour::Blue);
  const auto pauses = g.logOf(LogEntry::Kind::Pause);
  ASSERT_FALSE(pauses.empty());
  // The label is already in the frame of the first pause, which proves the order even where the
  // clock does not move between the two steps.
  expectColoured(pauses[0].frame, 24, 69, " Blue ", 9);
  // The key is read before the first penalty message.
  const auto keys = g.logOf(LogEntry::Kind::KeyRead);
  ASSERT_EQ(keys.size(), 1u);
  // Equal times are allowed, since reading a waiting key need not advance the clock.
  EXPECT_LE(keys[0].at, pauses[0].at);
}

}  // namespace
}  // namespace telva
