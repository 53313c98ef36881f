// Clicks at every prompt, through the scripted console. A click that stands for a key must do
// exactly what the key does: the same screens at every wait and pause, the same tones, the same
// outcome. So most cases play a turn twice, once with keys and once with clicks, and compare.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "console/faults.hpp"
#include "game/endings.hpp"
#include "game/turn_loop.hpp"
#include "play/human_player.hpp"
#include "screen/board.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::blueHand;
using testing::code;
using testing::playerTurn;
using testing::TestGame;
using testing::TurnOutcome;

// A board as the set-up leaves it, the first card selected; the deck deals yellow 1, then 7s.
struct Board : TestGame {
  // State comes first and drawing second, because redrawBoard shows what the table holds at that
  // moment. The log is cleared last, so that a trace holds the turn and none of this set-up.
  Board(const std::vector<CardCode>& hand, CardCode inPlay, std::optional<Colour> named = {}) {
    state.hand.table.player.cards.fill(0);
    // Slots count from 1, as in the deck loop below, which runs up to and including kDeckSize.
    int i = 0;
    for (CardCode c : hand) state.hand.table.player.cards[++i] = c;
    state.hand.table.player.count = static_cast<std::int16_t>(i);
    setComputerHand({code('G', "1"), code('G', "2"), code('G', "3")});
    for (int slot = 16; slot <= kDeckSize; ++slot) state.hand.table.deck[slot] = code('Y', "7");
    // The first card drawn differs from those after it, so drawing one card and drawing two leave
    // different hands.
    state.hand.table.deck[16] = code('Y', "1");
    state.hand.table.nextDeckIndex = 16;
    state.hand.table.cardInPlay = inPlay;
    state.hand.table.namedColour = named;
    redrawBoard(ctx, table());
    if (named) showWildLabel(con, state.board.cells, *named);
    state.view.cursor = 1;
    con.setCursor(state.view.topRow, state.view.leftColumn);
    backend.clearLog();
  }
  void script(const std::vector<Input>& inputs) {
    for (const Input& in : inputs) backend.press(in);
  }
};

// What a turn showed and did, without the keys it read (a click and a key read differently).
struct Trace {
  // Holds copies of the log, screen and table, so a Trace can be compared after the Board it came
  // from is gone.
  std::vector<LogEntry> entries;
  Screen last;
  std::string outcome;
  Table table;
  int cursorIndex = 0;
  Cheat cheatMode = Cheat::Off;
  bool soundMode = false;
};

std::string outcomeName(TurnOutcome o) {
  switch (o) {
    case TurnOutcome::Played:
      return "played";
    case TurnOutcome::PlayedMovesAgain:
      return "played, moves again";
    case TurnOutcome::Passed:
      return "passed";
    case TurnOutcome::Quit:
      return "quit";
  }
  // Reached only by a value outside the four enumerators; it also gives the function a return on
  // each path.
  return "?";
}

Trace traceOf(Board& b, const std::string& outcome) {
  Trace t;
  // Key reads are dropped because the numbers may rightly differ: Right, Right, Enter are three
  // inputs, while two clicks on card 3 do the same.
  for (const LogEntry& e : b.backend.log())
    if (e.kind != LogEntry::Kind::KeyRead) t.entries.push_back(e);
  t.last = b.con.screen();
  t.outcome = outcome;
  t.table = b.state.hand.table;
  t.cursorIndex = b.state.view.cursor;
  t.cheatMode = b.state.settings.cheat;
  t.soundMode = b.state.settings.sound;
  return t;
}

// Plays one turn (and whatever the card asks, such as the colour) from the script.
Trace playTurn(const std::vector<CardCode>& hand, CardCode inPlay, const std::vector<Input>& inputs,
               std::optional<Colour> named = {}) {
  Board b(hand, inPlay, named);
  b.script(inputs);
  std::string outcome;
  try {
    // RunStop ends a turn that asks for more input than the script holds. Turning it into an
    // outcome still yields a trace, which then differs from that of a finished turn.
    outcome = outcomeName(playerTurn(b));
  } catch (const RunStop&) {
    outcome = "script ran out";
  }
  // Catches the opposite case, a turn that ended early and left inputs behind, which the outcome
  // alone would not show.
  EXPECT_EQ(b.backend.keysLeft(), 0u) << "every input of the script was read";
  return traceOf(b, outcome);
}

void expectSameTurn(const Trace& keys, const Trace& clicks) {
  EXPECT_EQ(clicks.outcome, keys.outcome);
  // The loop below indexes both lists by the same i, so a difference in length must stop here.
  // ASSERT_EQ leaves only this helper; the calling test goes on.
  ASSERT_EQ(clicks.entries.size(), keys.entries.size()) << "waits, pauses and tones";
  for (std::size_t i = 0; i < keys.entries.size(); ++i) {
    const LogEntry& k = keys.entries[i];
    const LogEntry& c = clicks.entries[i];
    EXPECT_EQ(c.kind, k.kind) << "entry " << i;
    EXPECT_EQ(c.seconds, k.seconds) << "entry " << i;
    EXPECT_EQ(c.freqHz, k.freqHz) << "entry " << i;
    // Times must match exactly, so a click may not be taken earlier or later than the key it
    // stands for.
    EXPECT_EQ(c.at, k.at) << "entry " << i;
    // Comparing inside EXPECT_TRUE reports a mismatch by its entry number without printing two
    // whole screens.
    EXPECT_TRUE(c.frame == k.frame) << "the screen at entry " << i;
  }
  EXPECT_TRUE(clicks.last == keys.last) << "the screen at the end";
  EXPECT_EQ(clicks.table.player.count, keys.table.player.count);
  EXPECT_EQ(clicks.table.player.cards, keys.table.player.cards);
  EXPECT_EQ(clicks.table.cardInPlay, keys.table.cardInPlay);
  EXPECT_EQ(clicks.table.namedColour, keys.table.namedColour);
  EXPECT_EQ(clicks.cursorIndex, keys.cursorIndex);
  EXPECT_EQ(clicks.cheatMode, keys.cheatMode);
  EXPECT_EQ(clicks.soundMode, keys.soundMode);
}

std::vector<CardCode> blueCards(int n) {
  std::vector<CardCode> h;
  // Numbers run from 1 to 9, first as copy 1 and then as copy 2, and start over after 18 cards: i
  // = 9 gives the second blue 1, and i = 18 the first blue 1 again. The hands of 21 and 28 cards
  // thus hold repeats, which the tests of positions do not mind.
  for (int i = 0; i < n; ++i) h.push_back(code('B', std::to_string(1 + i % 9), 1 + (i / 9) % 2));
  return h;
}

// Cells of the board: inside card `slot` of the hand, the card in play, the prompt's words.
Click onCard(int slot, int dr = 2, int dc = 4) {
  // Cards stand seven to a row, 6 rows and 11 columns apart. With the default offsets slot 9 gives
  // row 3 + 6 + 2 = 11 and column 1 + 11 + 4 = 16. A face runs from offset 0, 0 to 4, 8, so card 1
  // ends at row 7, column 9.
  return {3 + 6 * ((slot - 1) / 7) + dr, 1 + 11 * ((slot - 1) % 7) + dc};
}
const Click kCardInPlay{21, 72};
const Click kSound{20, 24}, kCheat{20, 28}, kHelp{20, 32}, kEnter{20, 40}, kEnd{20, 47};
// After a draw the prompt has another wording, and its help and end words stand in other columns.
// Column 47, which is kEnd before the draw, stands for nothing after it, as a DeadClick case
// checks.
const Click kHelpAfterDraw{20, 38}, kEndAfterDraw{20, 43};

struct SameCase {
  const char* name;
  std::vector<CardCode> hand;
  CardCode inPlay;
  std::vector<Input> keys;
  std::vector<Input> clicks;
};

class ClickIsItsKey : public ::testing::TestWithParam<SameCase> {};

TEST_P(ClickIsItsKey, SameScreensPausesTonesAndOutcome) {
  const SameCase& c = GetParam();
  // Both scripts start from boards built alike, so any difference between the traces comes from
  // the inputs.
  const Trace keys = playTurn(c.hand, c.inPlay, c.keys);
  const Trace clicks = playTurn(c.hand, c.inPlay, c.clicks);
  // Without this, two scripts that both ran dry could agree with each other and pass while no turn
  // was finished.
  ASSERT_NE(keys.outcome, "script ran out") << "the key script itself must end the turn";
  expectSameTurn(keys, clicks);
}

// Clicking a card that is not selected only moves the cursor; a second click on it acts as Enter.
// So card 3 takes two clicks, and card 9 takes two where the keys are Down, Right, Enter. The
// clicks may fall on different cells of the face. The names become part of the test names, so
// GoogleTest needs them unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    TurnPrompt, ClickIsItsKey,
    ::testing::Values(
        SameCase{"ClickOnTheSelectedCardIsEnter",
                 blueHand(),
                 code('B', "9"),
                 {key::kEnterKey},
                 {onCard(1)}},
        SameCase{"AnyCellOfItsFaceCounts",
                 blueHand(),
                 code('B', "9"),
                 {key::kEnterKey},
                 {Click{7, 9}}},  // its bottom-right corner
        SameCase{"ClickOnEnterInBraces", blueHand(), code('B', "9"), {key::kEnterKey}, {kEnter}},
        SameCase{"ClickOnAnotherCardMovesTheCursorAsArrowsWould",
                 blueHand(),
                 code('B', "9"),
                 {key::kRight, key::kRight, key::kEnterKey},
                 {onCard(3), onCard(3, 0, 0)}},
        SameCase{"ClickBackToTheFirstCard",
                 blueHand(),
                 code('B', "9"),
                 {key::kLeft, key::kRight, key::kEnterKey},
                 {onCard(5), onCard(1), Click{4, 2}}},
        SameCase{"ClickOnACardOfTheSecondRow",
                 blueCards(10),
                 code('B', "9"),
                 {key::kDown, key::kRight, key::kEnterKey},
                 {onCard(9, 1, 8), onCard(9)}},
        SameCase{"ARefusedCardByClicks",
                 {code('B', "1"), code('R', "5"), code('B', "3")},
                 code('B', "9"),
                 {key::kRight, key::kEnterKey, key::kEnd, key::kEnd},
                 {onCard(2), onCard(2), kCardInPlay, kEndAfterDraw}},
        SameCase{"CardInPlayDrawsThenPasses",
                 blueHand(),
                 code('R', "9"),
                 {key::kEnd, key::kEnd},
                 {kCardInPlay, Click{19, 68}}},
        SameCase{"EndInBracesInBothForms",
                 blueHand(),
                 code('R', "9"),
                 {key::kEnd, key::kEnd},
                 {kEnd, kEndAfterDraw}},
        SameCase{"SoundCheatAndHelp",
                 blueHand(),
                 code('R', "9"),
                 {'S', 'C', 'C', '?', 'x', key::kEnd, key::kEnd},
                 {kSound, kCheat, Click{20, 27}, kHelp, Click{12, 40}, kEnd, kEndAfterDraw}},
        SameCase{"HelpAfterADrawAndAnyClickLeavesIt",
                 blueHand(),
                 code('R', "9"),
                 {key::kEnd, '?', ' ', key::kEnd},
                 {kCardInPlay, kHelpAfterDraw, Click{25, 80}, kEndAfterDraw}}),
    [](const auto& info) { return std::string(info.param.name); });

// A click that stands for nothing changes nothing: the turn is the turn without it.
struct DeadCase {
  const char* name;
  std::vector<CardCode> hand;
  std::vector<Input> before;  // inputs before the dead click
  // An Input and not a Click, so that the unknown key can go through the same test.
  Input dead;
};

class DeadClick : public ::testing::TestWithParam<DeadCase> {};

TEST_P(DeadClick, DoesNothingLikeAnUnboundKey) {
  const DeadCase& c = GetParam();
  std::vector<Input> plain = c.before;
  std::vector<Input> withDead = c.before;
  withDead.push_back(c.dead);
  for (auto* script : {&plain, &withDead}) {
    // Right and Enter then play the second card in both scripts. A dead input that moved the
    // cursor, drew or played would shift what these two keys do and so show up in the comparison.
    script->push_back(key::kRight);
    script->push_back(key::kEnterKey);
  }
  const Trace without = playTurn(c.hand, code('B', "9"), plain);
  const Trace with = playTurn(c.hand, code('B', "9"), withDead);
  expectSameTurn(without, with);
}

const std::vector<Input> kNone;
const std::vector<Input> kDrawFirst = {key::kEnd};

// The cells lie close to live ones: column 10 of row 5 is just past card 1, which ends at column
// 9, and row 8 is just below it. Row 5, column 60 is where slot 6 would be. The cases with
// kDrawFirst probe the prompt as it reads after a draw.
INSTANTIATE_TEST_SUITE_P(
    TurnPrompt, DeadClick,
    ::testing::Values(DeadCase{"YourTurn", blueHand(), kNone, Click{20, 3}},
                      DeadCase{"AnArrowOfThePrompt", blueHand(), kNone, Click{20, 13}},
                      DeadCase{"BlankBeforeTheBraces", blueHand(), kNone, Click{20, 22}},
                      DeadCase{"BlankBetweenBraces", blueHand(), kNone, Click{20, 26}},
                      DeadCase{"PastThePrompt", blueHand(), kNone, Click{20, 55}},
                      DeadCase{"PlayACardOrPassAfterADraw", blueHand(), kDrawFirst, Click{20, 20}},
                      DeadCase{"WhereEnterStoodBeforeTheDraw", blueHand(), kDrawFirst,
                               Click{20, 47}},
                      DeadCase{"TheHeader", blueHand(), kNone, Click{1, 30}},
                      DeadCase{"AnEmptyRow", blueHand(), kNone, Click{2, 5}},
                      DeadCase{"BetweenTwoCards", blueHand(), kNone, Click{5, 10}},
                      DeadCase{"WhereNoCardIs", blueHand(), kNone, Click{5, 60}},
                      DeadCase{"BelowTheHand", blueHand(), kNone, Click{8, 3}},
                      DeadCase{"TheComputersLine", blueHand(), kNone, Click{25, 3}},
                      DeadCase{"TheCardInPlayLabel", blueHand(), kNone, Click{25, 70}},
                      DeadCase{"BesideTheCardInPlay", blueHand(), kNone, Click{21, 77}},
                      DeadCase{"OffTheScreen", blueHand(), kNone, Click{26, 90}},
                      // Other buttons, the wheel and unknown sequences reach the game as this.
                      DeadCase{"TheUnknownKey", blueHand(), kNone, key::extended(0)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- cards the rest of the board has drawn over ----

// What the turn prompt makes of a click on the board as it stands.
std::string meaning(const Board& b, Click at) {
  // The answer depends on the state as it is now, cursor and drawn cells included, so the same
  // cell can change its meaning between two calls.
  const std::optional<TurnClick> m = turnClickAt(b.state, b.state.hand.table.player.count, at);
  if (!m) return "nothing";
  // A slot other than 0 names a card to move to. Slot 0 means that the click stands for a key,
  // which the lines below read; the selected card comes out as Enter this way.
  if (m->slot != 0) return "card " + std::to_string(m->slot);
  if (m->key == key::kEnterKey) return "Enter";
  if (m->key == key::kEnd) return "End";
  return std::string(1, m->key->ch);
}

TEST(ClickOnTheBoard, TheCardInPlayCoversCards21And28UntilTheHandIsLaidOutAgain) {
  Board b(blueCards(28), code('B', "9"));
  // Card 21 covers rows 15 to 19 and card 28 rows 21 to 25, both in columns 67 to 75. The card in
  // play lies over them from column 68 on, so column 67 still belongs to the hand and column 70
  // does not.
  EXPECT_EQ(meaning(b, {19, 70}), "End") << "card 21's bottom border is under the card in play";
  EXPECT_EQ(meaning(b, {19, 67}), "card 21");
  EXPECT_EQ(meaning(b, {22, 67}), "card 28");
  EXPECT_EQ(meaning(b, {22, 70}), "End");
  EXPECT_EQ(meaning(b, {25, 5}), "nothing") << "row 25 is the computer's line";
  EXPECT_EQ(meaning(b, {24, 5}), "card 22");
  EXPECT_EQ(meaning(b, {3, 1}), "Enter");

  // A draw lays the hand out again over the card in play.
  Board d(blueCards(21), code('R', "9"));
  // End draws a 22nd card, and the new layout puts card 21 back on top at row 19. Escape then
  // quits the turn with that board still on the screen for the checks below.
  d.script({kEnd});
  d.backend.pressAt(100, key::kEscKey);
  EXPECT_EQ(playerTurn(d), TurnOutcome::Quit);
  EXPECT_EQ(meaning(d, {19, 70}), "card 21");
  EXPECT_EQ(meaning(d, {21, 70}), "End");
  // Slot 22 starts the fourth row of cards at row 21, column 1. Slot 28 would start at column 67
  // of the same row, but the hand ends at 22.
  EXPECT_EQ(meaning(d, {21, 5}), "card 22");
  EXPECT_EQ(meaning(d, {21, 67}), "nothing") << "no card 28";
}

TEST(ClickOnTheBoard, RowsTheComputersMoveBlankedShowNoCard) {
  Board b(blueCards(28), code('G', "W"), Colour::Blue);
  // The label " Blue " takes columns 69 to 74 of row 24, so column 67 beside it still shows card
  // 28.
  EXPECT_EQ(meaning(b, {24, 70}), "nothing") << "the colour's label is over card 28";
  EXPECT_EQ(meaning(b, {24, 67}), "card 28");
  refreshPlayArea(b.con, b.state.board.cells, b.state.settings,
                  b.table());  // as after the computer's move
  // Row 24 no longer shows cards after the refresh, while row 23 does: the same card 22 answers
  // one row higher. What counts is the cell on the screen, not only the slot's place in the
  // layout.
  EXPECT_EQ(meaning(b, {24, 5}), "nothing");
  EXPECT_EQ(meaning(b, {23, 5}), "card 22");
  EXPECT_EQ(meaning(b, {24, 67}), "nothing");
}

TEST(ClickOnTheBoard, NoCardOnTheHelpPageAndTheCardsAreBackAfterIt) {
  Board b(blueHand(), code('B', "9"));
  std::vector<std::string> seen;
  // Runs as each input is taken, before that input has acted. The first sample therefore sees the
  // board, the second the help page that '?' opened, and the third the board that 'x' brought
  // back.
  b.backend.onInputTaken([&](const Input&) { seen.push_back(meaning(b, onCard(2))); });
  b.script({'?', 'x', key::kEscKey});
  EXPECT_EQ(playerTurn(b), TurnOutcome::Quit);
  EXPECT_EQ(seen, (std::vector<std::string>{"card 2", "nothing", "card 2"}))
      << "before the help page, on it, and on the board again";
}

// A click waits its turn among the keys, as a key does.
TEST(ClickTiming, AClickDuringThePauseAfterADrawIsTakenWhenThePauseEnds) {
  Board keys(blueHand(), code('R', "9"));
  keys.backend.press(key::kEnd);
  // The second End carries the time 1.0, and the click below gets the same time, so the comparison
  // of entry times holds the two forms to the same moment.
  keys.backend.pressAt(1.0, key::kEnd);
  EXPECT_EQ(playerTurn(keys), TurnOutcome::Passed);
  Board clicks(blueHand(), code('R', "9"));
  clicks.backend.click(kCardInPlay.row, kCardInPlay.column);
  clicks.backend.clickAt(1.0, kEndAfterDraw.row, kEndAfterDraw.column);
  EXPECT_EQ(playerTurn(clicks), TurnOutcome::Passed);
  expectSameTurn(traceOf(keys, "passed"), traceOf(clicks, "passed"));
  EXPECT_EQ(clicks.logOf(LogEntry::Kind::Wait)[1].at, 1.0) << "the pass follows the click";
}

TEST(ClickTiming, ClicksMadeBeforeTheTurnAreDiscardedWithTheKeys) {
  const Trace plain = playTurn(blueHand(), code('R', "9"), {key::kEnd, key::kEnd});
  Board b(blueHand(), code('R', "9"));
  // Had these been kept, the first would draw as End does and the second would move the cursor to
  // card 2, and the turn would no longer match the plain one.
  b.backend.typeAhead(Input(kCardInPlay));
  b.backend.typeAhead(onCard(2));
  b.script({key::kEnd, key::kEnd});
  EXPECT_EQ(playerTurn(b), TurnOutcome::Passed);
  expectSameTurn(plain, traceOf(b, "passed"));
}

// ---- the colour prompt ----

Trace playWild(const std::vector<Input>& inputs) {
  // The wild card sits in slot 1, where the cursor starts, so Enter or one click plays it. The
  // blue 3 keeps the hand from being emptied by that play.
  Board b({code('R', "W"), code('B', "3")}, code('B', "9"));
  b.script(inputs);
  std::string outcome = outcomeName(playerTurn(b));
  EXPECT_EQ(b.backend.keysLeft(), 0u);
  return traceOf(b, outcome);
}

TEST(ClickAtTheColourPrompt, ALetterNamesItsColour) {
  // These cells, the keys below and kSuits run in step, in the prompt's order B, G, R, Y. The keys
  // mix upper and lower case, since both are accepted.
  const Click letters[] = {{20, 16}, {20, 18}, {20, 20}, {20, 22}};
  const char keys[] = {'b', 'G', 'r', 'y'};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(keys[i]);
    const Trace byKey = playWild({key::kEnterKey, keys[i]});
    const Trace byClick = playWild({onCard(1), letters[i]});
    expectSameTurn(byKey, byClick);
    EXPECT_EQ(byClick.table.namedColour, kSuits[i]);
  }
}

TEST(ClickAtTheColourPrompt, ClicksOffTheLettersAreIgnored) {
  const Trace plain = playWild({key::kEnterKey, 'g'});
  // Columns 15, 17 and 23 touch the letters and must stay dead, though the blank in 17 shares the
  // blue of the B. Card 2 and the card in play were live at the turn prompt a moment before and
  // mean nothing here.
  for (Click dead : {Click{20, 1}, Click{20, 15}, Click{20, 17}, Click{20, 23}, Click{20, 24},
                     Click{21, 18}, onCard(2), kCardInPlay}) {
    SCOPED_TRACE(std::to_string(dead.row) + "," + std::to_string(dead.column));
    expectSameTurn(plain, playWild({key::kEnterKey, dead, 'g'}));
  }
}

// ---- the play-again question ----

// The player's last card ends the hand; the question takes the script.
Trace playLastCard(const std::vector<Input>& inputs) {
  // A single card that fits the one in play: the first input plays it and empties the hand, so the
  // next input meets the question.
  Board b({code('B', "3")}, code('B', "9"));
  b.script(inputs);
  std::string outcome;
  // Any ending other than PlayAgain is reported as the program's end.
  outcome = playGame(b.state, b.con) == GameEnd::PlayAgain ? "plays again" : "program ended";
  EXPECT_EQ(b.backend.keysLeft(), 0u);
  return traceOf(b, outcome);
}

TEST(ClickAtPlayAgain, YIsYesAndNIsNo) {
  const Trace yes = playLastCard({key::kEnterKey, 'y'});
  EXPECT_EQ(yes.outcome, "plays again");
  // Y stands at row 22, column 15 and N at column 18. A new wording of the question moves both,
  // and the dead cells listed in the next test with them.
  expectSameTurn(yes, playLastCard({onCard(1), Click{22, 15}}));
  const Trace no = playLastCard({key::kEnterKey, 'n'});
  EXPECT_EQ(no.outcome, "program ended");
  expectSameTurn(no, playLastCard({onCard(1), Click{22, 18}}));
}

TEST(ClickAtPlayAgain, EverythingElseIsIgnored) {
  const Trace yes = playLastCard({key::kEnterKey, 'y'});
  // Columns 14 and 16 flank the Y, 17 and 19 the N, and row 21 lies just above. The last three
  // cells were live during the turn: Enter in the prompt, the card in play and card 1.
  for (Click dead : {Click{22, 1}, Click{22, 14}, Click{22, 16}, Click{22, 17}, Click{22, 19},
                     Click{22, 21}, Click{21, 15}, Click{20, 40}, kCardInPlay, onCard(1)}) {
    SCOPED_TRACE(std::to_string(dead.row) + "," + std::to_string(dead.column));
    expectSameTurn(yes, playLastCard({key::kEnterKey, dead, 'y'}));
  }
}

}  // namespace
}  // namespace telva
