/*
 * Plays a human player's turns from scripted key presses and checks the game state, the screen,
 * the sounds and the timing they leave. A test queues keys on the backend, calls run, then
 * compares the outcome with the state and with two records: the backend's timed log, whose entries
 * hold the screen as it was, and the snapshots taken as keys arrive. The set-up fixes the hand,
 * the deck and the card in play, so the result of a draw or a play is known beforehand. One test
 * calls the prompt function directly, without a turn. The last two run a second turn with no keys
 * left, to see what the start of a turn draws.
 */
#include "play/human_player.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/faults.hpp"
#include "screen/board.hpp"
#include "screen/layout.hpp"
#include "screen/turn_prompt.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::blueHand;
using testing::code;
using testing::playerTurn;
using testing::readable;
using testing::TestGame;
using testing::TurnOutcome;

// What the game had on the screen and in its state as it took each key.
struct Seen {
  Input key;
  Screen screen;
  int cursorRow;
  int cursorColumn;
  // The selected hand slot, counted from 1. The row and column above are the console's own cursor,
  // and the two must agree: slot 3 goes with row 3, column 23.
  int cursorIndex;
  Cheat cheatMode;
  bool soundMode;
};

// A board as the set-up leaves it: the hand laid out, the first card selected.
struct Turn : TestGame {
  // An entry is made before its key is acted on, so seen[i] shows the effect of the keys before it
  // and seen[0] the start of the turn. To check what the last key did, look at the state or the
  // log instead.
  std::vector<Seen> seen;

  // Builds a position in which the outcome is settled by the arguments and the keys: the computer
  // holds three green cards and the next card to draw is a yellow 1.
  Turn(const std::vector<CardCode>& hand, CardCode inPlay, std::string wild = "") {
    state.hand.table.player.cards.fill(0);
    int i = 0;
    // The increment comes first, so slot 0 stays empty and a three-card hand fills slots 1 to 3.
    // The count below is then also the last used slot.
    for (CardCode c : hand) state.hand.table.player.cards[++i] = c;
    state.hand.table.player.count = static_cast<std::int16_t>(i);
    setComputerHand({code('G', "1"), code('G', "2"), code('G', "3")});
    // Fills the rest of the deck with one card, then makes slot 16 differ, so a draw can be
    // recognised: the first one must give a yellow 1.
    for (int slot = 16; slot <= kDeckSize; ++slot) state.hand.table.deck[slot] = code('Y', "7");
    state.hand.table.deck[16] = code('Y', "1");
    state.hand.table.nextDeckIndex = 16;
    state.hand.table.cardInPlay = inPlay;
    state.hand.table.namedColour = testing::colourNamed(wild);
    redrawBoard(ctx, table());
    // Both conditions are needed: the label belongs to a wild card, and the colour is dereferenced
    // on the next line.
    if (isWild(inPlay) && state.hand.table.namedColour)
      showWildLabel(con, state.board.cells, *state.hand.table.namedColour);
    state.view.cursor = 1;
    con.setCursor(state.view.topRow, state.view.leftColumn);
    // Drops what the set-up logged, so that times and entry counts in the tests cover the turn
    // alone.
    backend.clearLog();
    // The callback keeps a pointer to this object, so a Turn has to stay where it was built; the
    // tests hold it as a local variable.
    backend.onInputTaken([this](const Input& k) {
      seen.push_back({k, con.screen(), con.cursorRow(), con.cursorColumn(), state.view.cursor,
                      state.settings.cheat, state.settings.sound});
    });
  }
  // Codes run in blocks of 27 and the last two of a block are wild: 26 and 27, then 53 and 54 (53
  // % 27 is 26, 54 % 27 is 0). An empty slot's 0 passes the test too, so ask about real cards.
  static bool isWild(CardCode c) { return c % 27 == 26 || c % 27 == 0; }
  // May be called again on the same object for a further turn; the hand, the cursor and the screen
  // carry over, and seen keeps growing unless the test clears it.
  TurnOutcome run() { return playerTurn(*this); }
  // The screen as it was when the last key was taken.
  const Seen& lastKey() const { return seen.back(); }
};

// Top-left corner of the card in a slot of the hand grid.
int slotRow(int slot) {
  // Seven cards to a row, rows six lines apart. Slot 8 gives 3 + 6 * 1 = 9, and slot 28 gives 3 +
  // 6 * 3 = 21.
  return 3 + 6 * ((slot - 1) / 7);
}
int slotColumn(int slot) {
  // Columns are eleven apart and start again after seven cards: slot 7 is at 1 + 11 * 6 = 67, slot
  // 8 back at 1.
  return 1 + 11 * ((slot - 1) % 7);
}
bool highlighted(const Screen& s, int slot) {
  // Looks at the corner cell alone, so it says nothing about the rest of the frame.
  return s.at(slotRow(slot), slotColumn(slot)).fg == 15;
}

// The trailing blanks are part of the prompt. The first form's {End} reaches column 49 and this
// one's stops at 45, so without them the old text would show through.
const std::string kSecondForm = "Your turn.   Play a card or Pass.   {?} {End}        ";

// Both ends are included, and a range whose start is past its end checks nothing; the prompt test
// relies on that with 13 to 12.
void expectColours(const Screen& s, int row, int from, int to, int fg) {
  for (int c = from; c <= to; ++c) {
    EXPECT_EQ(s.at(row, c).fg, fg) << "row " << row << " column " << c;
    EXPECT_EQ(s.at(row, c).bg, color::kBlack) << "row " << row << " column " << c;
  }
}

struct PromptFormCase {
  bool drawn;
  std::int16_t sound;
  std::string text;
  int yellowTo;  // columns 13.. this one are yellow too in the second form
};

TEST(ShowTurnPrompt, WritesEitherFormCellByCell) {
  const std::string first = "Your turn.  < ^ v >   {S} {C} {?}   {Enter} {End}     ";
  const std::vector<PromptFormCase> cases = {
      {false, false, first, 12},
      {false, true, first, 12},
      {true, false, kSecondForm, 36},
      {true, true, kSecondForm, 36},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.text + (tc.sound ? " with sound" : ""));
    TestGame g;
    g.con.setCursor(20, 1);
    // Filler that shows how far the prompt writes: with 54 characters written, 16 of the 70 must
    // survive.
    g.con.putText(std::string(70, 'x'));
    // The form of the prompt follows from whether the player has drawn in this turn, so the draw
    // state is set before the call.
    g.state.hand =
        HandState::at(g.state.hand.table, Side::Player, tc.drawn ? TurnDraw::Took : TurnDraw::None);
    g.state.settings.sound = tc.sound;
    showTurnPrompt(g.con, g.state.board, g.table(), g.state.settings.sound);
    const int n = static_cast<int>(tc.text.size());
    ASSERT_EQ(n, tc.drawn ? 53 : 54);
    EXPECT_EQ(g.text(kMessageRow, 1, n), tc.text);
    EXPECT_EQ(g.text(kMessageRow, n + 1, 70 - n), std::string(70 - n, 'x'))
        << "nothing past the prompt";
    const Screen& s = g.con.screen();
    expectColours(s, 20, 1, 12, 14);
    // For the first form this is the empty range 13 to 12. For the second it runs to column 36,
    // past "Play a card or Pass." and its blanks.
    expectColours(s, 20, 13, tc.yellowTo, 14);
    expectColours(s, 20, tc.yellowTo + 1, n, 7);
    if (!tc.drawn) {
      // The text comparison spells the arrows as < ^ v >, so the cells are also checked for the
      // glyphs themselves. They start at column 13, after the 12 characters of "Your turn.  ".
      EXPECT_EQ(s.at(kMessageRow, 13).ch, glyph::kArrowLeft);
      EXPECT_EQ(s.at(kMessageRow, 15).ch, glyph::kArrowUp);
      EXPECT_EQ(s.at(kMessageRow, 17).ch, glyph::kArrowDown);
      EXPECT_EQ(s.at(kMessageRow, 19).ch, glyph::kArrowRight);
    }
    const auto tones = g.logOf(LogEntry::Kind::Tone);
    ASSERT_EQ(tones.size(), tc.sound ? 1u : 0u);
    if (tc.sound) {
      EXPECT_EQ(tones[0].freqHz, tone::kPromptHz);
    }
    // The prompt has to put the colours back, or whatever is written next would come out in its
    // yellow.
    EXPECT_EQ(s.foreground(), color::kLightGrey);
    EXPECT_EQ(s.background(), color::kBlack);
  }
}

TEST(PlayerTurn, TheFirstEndDrawsAndTheSecondPasses) {
  Turn t(blueHand(), code('R', "9"));
  t.backend.press({key::kEnd, key::kEnd});
  EXPECT_EQ(t.run(), TurnOutcome::Passed);

  EXPECT_EQ(t.state.hand.table.player.count, 6);
  EXPECT_EQ(t.state.hand.table.player.cards[6], code('Y', "1"));
  EXPECT_EQ(t.state.hand.drawn(), TurnDraw::None);
  EXPECT_EQ(t.state.hand.toMove(), Side::Computer) << "the computer's move comes next";
  // W marks a wait and P a pause, with the length in seconds: half a second for the draw, two
  // seconds that a key may cut short, one second for the pass.
  ASSERT_EQ(t.timeline(), (std::vector<std::string>{"W0.5", "P2", "W1"}));

  // The two seconds after the draw: the new card laid out, the first card selected, the prompt in
  // its second form.
  const Screen afterDraw = t.logOf(LogEntry::Kind::Pause)[0].frame;
  EXPECT_EQ(readable(afterDraw.textAt(kMessageRow, 1, 53)), kSecondForm);
  EXPECT_EQ(afterDraw.at(slotRow(6), slotColumn(6)).ch, 218);
  EXPECT_TRUE(highlighted(afterDraw, 1));
  // The pause starts the moment the draw's half second is over, with nothing timed in between.
  EXPECT_EQ(t.logOf(LogEntry::Kind::Pause)[0].at, t.logOf(LogEntry::Kind::Wait)[0].at + 0.5);

  // The pass: " Passing . . . ." in yellow over a blanked prompt.
  const Screen passing = t.logOf(LogEntry::Kind::Wait)[1].frame;
  // 16 characters of message and 50 blanks make 66 columns, enough to cover either prompt, the
  // longer being 54.
  EXPECT_EQ(passing.textAt(kMessageRow, 1, 66), " Passing . . . ." + std::string(50, ' '));
  expectColours(passing, 20, 1, 16, 14);
  EXPECT_EQ(t.con.screen().foreground(), color::kLightGrey);
}

TEST(PlayerTurn, AFullHandBeepsInsteadOfDrawingAndTheNextEndPasses) {
  std::vector<CardCode> full;
  for (int i = 0; i < kHandCapacity; ++i) full.push_back(code('B', "1"));
  Turn t(full, code('R', "9"));
  t.backend.press({key::kEnd, key::kEnd});
  EXPECT_EQ(t.run(), TurnOutcome::Passed);

  EXPECT_EQ(t.state.hand.table.player.count, kHandCapacity);
  // The deck position has not moved, so no card was taken and thrown away. The refused draw still
  // uses up the turn's draw, which is why the second End passes.
  EXPECT_EQ(t.state.hand.table.nextDeckIndex, 16);
  const auto tones = t.logOf(LogEntry::Kind::Tone);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].freqHz, tone::kWarningHz);
  EXPECT_EQ(tones[0].ticks, 1);
  EXPECT_EQ(t.timeline(), std::vector<std::string>{"W1"}) << "no draw, no pause: only the pass";
  ASSERT_EQ(t.seen.size(), 2u);
  EXPECT_EQ(readable(t.seen[1].screen.textAt(kMessageRow, 1, 20)), "Your turn.  < ^ v > ")
      << "the prompt keeps its arrows";
}

struct ToggleStep {
  Key key;
  std::string text;  // row 25 from column 1 during the second
  // 0 means no magenta at all. For SUPERCHEAT it is 11: the ten letters and the blank after them.
  int magentaTo;     // columns 1.. this one in light magenta
  Cheat cheatMode;
  bool soundMode;
  bool beeps;
};

TEST(PlayerTurn, CheatAndSoundTogglesConfirmOnTheBottomLineForASecond) {
  const std::string b46(46, ' ');
  // The steps build on one another: C goes from off to by colour, to full and back to off, and S
  // switches sound on and off. Both letter cases appear because both must work.
  const std::vector<ToggleStep> steps = {
      {'C', "CHEAT mode ON" + b46, 0, Cheat::ByColour, false, false},
      {'c', "SUPERCHEAT mode ON" + b46, 11, Cheat::Full, false, false},
      {'C', "CHEAT mode OFF" + b46, 0, Cheat::Off, false, false},
      {'s', "SOUND prompt ON" + std::string(45, ' '), 0, Cheat::Off, true, true},
      {'S', "SOUND prompt OFF" + std::string(44, ' '), 0, Cheat::Off, false, false},
  };
  Turn t(blueHand(), code('R', "9"));
  for (const auto& s : steps) t.backend.press(s.key);
  // Esc ends the turn and also supplies the snapshot that shows the board after the last toggle,
  // hence one more entry in seen than there are steps.
  t.backend.press(key::kEscKey);
  EXPECT_EQ(t.run(), TurnOutcome::Quit);

  const auto waits = t.logOf(LogEntry::Kind::Wait);
  ASSERT_EQ(t.timeline(), std::vector<std::string>(steps.size(), "W1"));
  ASSERT_EQ(t.seen.size(), steps.size() + 1);
  // -1 stands for no tone heard, so a missing beep fails the comparison with the wait's time
  // below.
  double lastTone = -1;
  for (const auto& beep : t.logOf(LogEntry::Kind::Tone)) {
    EXPECT_EQ(beep.freqHz, tone::kPromptHz);
    lastTone = beep.at;
  }
  EXPECT_EQ(t.logOf(LogEntry::Kind::Tone).size(), 1u) << "only switching sound on beeps";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const ToggleStep& s = steps[i];
    SCOPED_TRACE(s.text);
    const Screen& shown = waits[i].frame;
    const int n = static_cast<int>(s.text.size());
    EXPECT_EQ(shown.textAt(kComputerRow, 1, n), s.text);
    if (s.magentaTo > 0) expectColours(shown, 25, 1, s.magentaTo, 13);
    expectColours(shown, 25, s.magentaTo + 1, n, 7);
    if (s.beeps) {
      // The beep must sound as the confirmation appears, not after its second has passed.
      EXPECT_EQ(lastTone, waits[i].at);
    }
    // Afterwards the computer's line is back, in the new mode.
    const Seen& next = t.seen[i + 1];
    EXPECT_EQ(next.cheatMode, s.cheatMode);
    EXPECT_EQ(next.soundMode, s.soundMode);
    EXPECT_EQ(readable(next.screen.textAt(kComputerRow, 1, 14)), "Computer has  ");
    EXPECT_EQ(readable(next.screen.textAt(kComputerRow, 67, 12)), "Card in Play");
  }
  // In supercheat the computer's line shows its cards' values.
  EXPECT_EQ(readable(t.seen[2].screen.textAt(kComputerRow, 15, 6)), "1 2 3 ");
}

TEST(PlayerTurn, TogglesKeepTheSelectedCardAndItsHighlight) {
  Turn t(blueHand(), code('B', "9"));
  // Two arrows select card 3, the toggles must not move it, and the third arrow then leads to card
  // 4, a blue 4 that goes on the blue 9.
  t.backend.press({key::kRight, key::kRight, 'S', 'C', key::kRight, key::kEnterKey});
  EXPECT_EQ(t.run(), TurnOutcome::Played);

  ASSERT_EQ(t.seen.size(), 6u);
  for (int k : {3, 4}) {  // as S and then the arrow after C were taken
    SCOPED_TRACE(k);
    // Entry 3 shows the board after S was handled and entry 4 the board after C, both with card 3
    // still selected.
    EXPECT_EQ(t.seen[k].cursorIndex, 3);
    EXPECT_EQ(t.seen[k].cursorRow, 3);
    EXPECT_EQ(t.seen[k].cursorColumn, 23);
    EXPECT_TRUE(highlighted(t.seen[k].screen, 3));
    EXPECT_FALSE(highlighted(t.seen[k].screen, 1));
  }
  EXPECT_EQ(t.seen[5].cursorIndex, 4);
  EXPECT_EQ(t.state.hand.table.cardInPlay, code('B', "4"))
      << "Enter plays the card after the one selected";
}

TEST(PlayerTurn, AfterHelpTheBoardIsBackAndOneEndPasses) {
  for (const char helpKey : {'?', '/'}) {
    SCOPED_TRACE(helpKey);
    Turn t(blueHand(), code('G', "W"), "B");
    // End draws, the arrow selects card 2, the help key opens the page, x closes it, and a single
    // End must pass because the draw is remembered.
    t.backend.press({key::kEnd, key::kRight, helpKey, 'x', key::kEnd});
    EXPECT_EQ(t.run(), TurnOutcome::Passed);

    EXPECT_EQ(t.state.hand.table.player.count, 6) << "one card drawn, then the pass";
    EXPECT_EQ(t.timeline(), (std::vector<std::string>{"W0.5", "P2", "W1"}));
    ASSERT_EQ(t.seen.size(), 5u);
    EXPECT_EQ(readable(t.seen[3].screen.textAt(1, 1, 20)), "The game in brief:  ")
        << "the help page waits for its key";
    const Seen& back = t.seen[4];
    EXPECT_NE(readable(back.screen.rowText(1)).find("T    E    L    V    A"), std::string::npos);
    EXPECT_EQ(readable(back.screen.textAt(kMessageRow, 1, 53)), kSecondForm);
    // Unlike the toggles, help sends the selection back to card 1, although the arrow had moved it
    // to card 2.
    EXPECT_EQ(back.cursorIndex, 1);
    EXPECT_EQ(back.cursorRow, 3);
    EXPECT_EQ(back.cursorColumn, 1);
    EXPECT_TRUE(highlighted(back.screen, 1));
    EXPECT_FALSE(highlighted(back.screen, 2));
    EXPECT_EQ(back.screen.textAt(kWildLabelRow, 69, 6), " Blue ")
        << "the wild colour is labelled again";
    // Column 70 holds the first letter, since the label opens with a blank at 69.
    EXPECT_EQ(back.screen.at(kWildLabelRow, 70).fg, color::kLightBlue);
  }
}

TEST(PlayerTurn, EscQuitsAtOnce) {
  Turn t(blueHand(), code('R', "9"));
  t.backend.press({key::kRight, key::kEscKey, key::kEnd});
  EXPECT_EQ(t.run(), TurnOutcome::Quit);
  EXPECT_EQ(t.backend.keysLeft(), 1u) << "nothing after Esc is read";
  EXPECT_EQ(t.backend.log().size(), 2u) << "two keys read, no wait, no tone";
}

TEST(PlayerTurn, KeysTypedBeforeTheTurnAreDiscarded) {
  Turn t(blueHand(), code('R', "9"));
  // These two are waiting before the turn begins. If Esc were read the turn would end in Quit, and
  // if End were read the count of draws and passes would be off.
  t.backend.typeAhead(key::kEscKey);
  t.backend.typeAhead(key::kEnd);
  t.backend.press({key::kEnd, key::kEnd});
  EXPECT_EQ(t.run(), TurnOutcome::Passed);
  EXPECT_EQ(t.backend.keysLeft(), 0u);
  EXPECT_EQ(t.state.hand.table.player.count, 6) << "the first End pressed in the turn draws";
  EXPECT_EQ(t.timeline(), (std::vector<std::string>{"W0.5", "P2", "W1"}));
}

TEST(PlayerTurn, AKeyTypedDuringThePauseAfterADrawIsActedOnAtOnce) {
  Turn t(blueHand(), code('R', "9"));
  t.backend.press(key::kEnd);
  // The draw's wait ends at 0.5 and the pause would last until 2.5. The key at 1.0 cuts it short,
  // though the log still shows the pause at its full length, P2.
  t.backend.pressAt(1.0, key::kEnd);
  EXPECT_EQ(t.run(), TurnOutcome::Passed);
  ASSERT_EQ(t.timeline(), (std::vector<std::string>{"W0.5", "P2", "W1"}));
  EXPECT_EQ(t.logOf(LogEntry::Kind::Pause)[0].at, 0.5);
  EXPECT_EQ(t.logOf(LogEntry::Kind::Wait)[1].at, 1.0) << "the pass follows the key, not the pause";
}

TEST(PlayerTurn, ARefusedCardStartsTheTurnOverAndADrawStillCounts) {
  Turn t({code('B', "1"), code('R', "5"), code('B', "3")}, code('B', "9"));
  // End draws a yellow 1 as the fourth card, and the arrow and Enter offer the red 5, which
  // matches the blue 9 in neither colour nor value. The last End passes rather than drawing a
  // fifth card.
  t.backend.press({key::kEnd, key::kRight, key::kEnterKey, key::kEnd});
  EXPECT_EQ(t.run(), TurnOutcome::Passed);

  EXPECT_EQ(t.state.hand.table.player.count, 4);
  EXPECT_EQ(t.state.hand.table.player.cards[2], code('R', "5"));
  EXPECT_EQ(t.state.hand.table.cardInPlay, code('B', "9"));
  EXPECT_EQ(t.timeline(), (std::vector<std::string>{"W0.5", "P2", "W2.5", "W1"}));
  const Seen& again = t.lastKey();
  EXPECT_EQ(readable(again.screen.textAt(kMessageRow, 1, 53)), kSecondForm);
  EXPECT_EQ(again.cursorIndex, 1);
  EXPECT_TRUE(highlighted(again.screen, 1));
  EXPECT_FALSE(highlighted(again.screen, 2));
  EXPECT_EQ(again.screen.textAt(kRefusalRow, 1, 50), std::string(50, ' '));
}

TEST(PlayerTurn, AfterARefusalTheWildLabelIsBackAndKeysTypedMeanwhileAreDiscarded) {
  // The wild card counts as the named green, so the green 4 can be played and the red 3 cannot.
  Turn t({code('G', "4"), code('R', "3")}, code('Y', "W"), "G");
  t.backend.press({key::kRight, key::kEnterKey});
  // Were this Esc kept, it would be read when the turn starts over and the outcome would be Quit.
  t.backend.pressAt(1.0, key::kEscKey);  // during the refusal's 2.5 seconds
  t.backend.press(key::kEnterKey);
  EXPECT_EQ(t.run(), TurnOutcome::Played);

  EXPECT_EQ(t.state.hand.table.cardInPlay, code('G', "4")) << "Enter offers card 1 again";
  const Seen& again = t.lastKey();
  EXPECT_EQ(again.screen.textAt(kWildLabelRow, 69, 7), " Green ");
  EXPECT_EQ(again.screen.at(kWildLabelRow, 70).fg, color::kGreen);
  EXPECT_EQ(again.screen.textAt(kRefusalRow, 1, 50), std::string(50, ' '));
}

TEST(PlayerTurn, AnAcceptedCardGoesIntoPlayLeavesTheHandAndTakesEffect) {
  Turn t({code('R', "7"), code('B', "3"), code('R', "S")}, code('R', "4"));
  t.backend.press({key::kEnd, key::kRight, key::kRight, key::kEnterKey});
  EXPECT_EQ(t.run(), TurnOutcome::PlayedMovesAgain) << "the S grants another move";

  EXPECT_EQ(t.state.hand.table.cardInPlay, code('R', "S"));
  EXPECT_EQ(t.state.hand.table.player.count, 3);
  EXPECT_EQ(t.state.hand.table.player.cards[1], code('R', "7"));
  EXPECT_EQ(t.state.hand.table.player.cards[2], code('B', "3"));
  // The drawn card was in slot 4 and moves down to close the gap left by the red S; the slot it
  // leaves is cleared to 0.
  EXPECT_EQ(t.state.hand.table.player.cards[3], code('Y', "1"));
  EXPECT_EQ(t.state.hand.table.player.cards[4], 0);
  EXPECT_EQ(t.state.hand.drawn(), TurnDraw::None);
  EXPECT_EQ(t.text(kMessageRow, 70, 4), "Skip") << "the board shows the new card in play";
  EXPECT_TRUE(highlighted(t.con.screen(), 1));
}

TEST(PlayerTurn, AWildCardAsksForItsColour) {
  Turn t({code('R', "7"), code('B', "W")}, code('G', "4"));
  // Left from card 1 goes round to the last card, the wild one. Down names no colour, so the
  // question must stay open until y answers it.
  t.backend.press({key::kLeft, key::kEnterKey, key::kDown, 'y'});
  EXPECT_EQ(t.run(), TurnOutcome::Played);
  EXPECT_EQ(t.state.hand.table.cardInPlay, code('B', "W"));
  EXPECT_EQ(t.state.hand.table.namedColour, Colour::Yellow);
  // Yellow fills all six columns from 69, without the leading blank that the shorter names have.
  EXPECT_EQ(t.text(kWildLabelRow, 69, 6), "Yellow");
}

TEST(PlayerTurn, EveryTurnStartsWithTheHighlightOnTheFirstCard) {
  Turn t(blueHand(), code('B', "9"));
  t.backend.press({key::kEnd, key::kRight, key::kRight, key::kEnd});
  EXPECT_EQ(t.run(), TurnOutcome::Passed);
  // Wait 0 belongs to the draw and wait 1 to the pass. The draw put the selection on card 1, and
  // two arrows took it to 3.
  EXPECT_TRUE(highlighted(t.logOf(LogEntry::Kind::Wait)[1].frame, 3)) << "as the player passes";

  // Emptied so that seen[0] is the start of the second turn; the board is left as the first turn
  // had it.
  t.seen.clear();
  t.backend.press(key::kEnterKey);
  EXPECT_EQ(t.run(), TurnOutcome::Played);
  const Seen& start = t.seen[0];
  EXPECT_TRUE(highlighted(start.screen, 1));
  EXPECT_FALSE(highlighted(start.screen, 3));
  EXPECT_EQ(start.cursorRow, 3);
  EXPECT_EQ(start.cursorColumn, 1);
  EXPECT_EQ(t.state.hand.table.cardInPlay, code('B', "1"));
}

}  // namespace
}  // namespace telva

namespace telva {
namespace {

// A pass with the cursor on a card of the last rows: the computer's move redraws the card in play
// and the bottom rows over that card's frame, and the next turn's taking off of the highlight must
// leave them as they are.
TEST(PlayerTurn, TakingTheHighlightOffALastRowCardLeavesThePlayAreaAlone) {
  struct Case {
    int hand;      // cards before the draw
    int cursorOn;  // slot the cursor is left on
  };
  // A card covers five rows and nine columns. Card 28 starts at row 21, column 67, and lies over
  // the card in play; card 23, at row 21, column 12, reaches rows 24 and 25; card 21, at row 15,
  // column 67, touches the card in play with its bottom row, 19.
  for (const Case c : {Case{27, 28}, Case{22, 23}, Case{27, 21}}) {
    std::vector<CardCode> hand;
    for (int i = 0; i < c.hand; ++i) hand.push_back(code('B', "1"));
    Turn t(hand, code('R', "WD4"), "G");
    // End draws (the cursor goes back to card 1), arrows walk to the card, End passes.
    t.backend.press(key::kEnd);
    int steps = c.cursorOn - 1;
    for (int i = 0; i < steps; ++i) t.backend.press(key::kRight);
    t.backend.press(key::kEnd);
    ASSERT_EQ(t.run(), TurnOutcome::Passed);
    // Without the cursor still on this card the next turn would have no highlight to take off
    // here, and the checks below would prove nothing.
    ASSERT_EQ(t.state.view.cursor, c.cursorOn);
    // What the computer's move leaves on the screen.
    refreshPlayArea(t.con, t.state.board.cells, t.state.settings, t.table());
    const Screen before = t.con.screen();
    // The turn draws its opening screen before it asks for a key, so when the missing key stops
    // it, that screen is what the backend shows.
    EXPECT_THROW(t.run(), RunStop) << "no more keys: the new turn waits";
    const Screen& after = t.backend.shown();
    EXPECT_EQ(after.rowText(25), before.rowText(25)) << c.cursorOn;
    EXPECT_EQ(after.rowText(24), before.rowText(24)) << c.cursorOn;
    // The area of the card in play, which shares cells with the frames of cards 28 and 21.
    for (int r = 19; r <= 23; ++r)
      for (int col = 68; col <= 76; ++col)
        EXPECT_EQ(after.at(r, col), before.at(r, col)) << r << "," << col << " card " << c.cursorOn;
    EXPECT_EQ(after.at(kHandTopRow, 1).fg, color::kWhite) << "the first card carries the highlight";
    const int row = slotRow(c.cursorOn);
    const int column = slotColumn(c.cursorOn);
    // The corners, at (21,67), (21,12) and (15,67), lie outside the areas compared above, so the
    // highlight can be seen to go without touching those.
    EXPECT_EQ(after.at(row, column).fg, color::kLightGrey)
        << "the old highlight is off, card " << c.cursorOn;
  }
}

// The cursor's frame drawn over the card in play (the last card of a full hand, by Left from the
// first) and no redraw of the play area before the next turn: its frame comes off everywhere it
// shows, over the card in play too.
TEST(PlayerTurn, TheHighlightDrawnOverTheCardInPlayComesOffWhereItShows) {
  const std::vector<CardCode> hand(kHandCapacity, code('B', "1"));
  Turn t(hand, code('R', "WD4"), "G");
  // Left goes round to card 28; a full hand takes no card at End, and the next End passes.
  t.backend.press({key::kLeft, key::kEnd, key::kEnd});
  ASSERT_EQ(t.run(), TurnOutcome::Passed);
  ASSERT_EQ(t.state.view.cursor, kHandCapacity);
  const Screen before = t.con.screen();
  // Column 68 is on the top edge of card 28 and inside the card in play as well, so white here
  // shows that the two overlap.
  ASSERT_EQ(before.at(21, 68).fg, color::kWhite) << "the cursor's frame over the card in play";
  EXPECT_THROW(t.run(), RunStop) << "no more keys: the new turn waits";
  const Screen& after = t.backend.shown();
  int takenOff = 0;
  for (int r = 21; r <= 25; ++r)
    for (int col = 67; col <= 75; ++col) {
      const bool onFrame = r == 21 || r == 25 || col == 67 || col == 75;
      // Skips the inside of the card and those frame cells that were not white beforehand, as
      // there is no highlight there to take off.
      if (!onFrame || before.at(r, col).fg != 15) continue;
      EXPECT_EQ(after.at(r, col).fg, color::kLightGrey) << r << "," << col;
      // Taking the highlight off changes the colour and must leave the character as it was.
      EXPECT_EQ(after.at(r, col).ch, before.at(r, col).ch) << r << "," << col;
      ++takenOff;
    }
  // Guards against a loop that skipped everything and so passed without checking; the whole frame
  // has 24 cells.
  EXPECT_GT(takenOff, 10);
}

}  // namespace
}  // namespace telva
