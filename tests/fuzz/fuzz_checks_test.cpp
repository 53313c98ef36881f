// The fuzzer's own parts: bytes read as keys and written back, invariants that fire on a broken
// game, and how a fuzz input's run is judged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/fuzz_game.hpp"
#include "fuzz/invariants.hpp"
#include "fuzz/key_stream.hpp"
#include "fuzz/seed_inputs.hpp"
#include "screen/board.hpp"
#include "screen/card_cursor.hpp"
#include "screen/card_face.hpp"
#include "screen/turn_prompt.hpp"
#include "support/game_fixture.hpp"

namespace telva::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;
using telva::testing::code;
using telva::testing::TestGame;

// Collects keys until next() gives nothing, so an item the stream drops at the end of the bytes,
// such as half a click, leaves no entry.
std::vector<StreamKey> decode(const Bytes& b) {
  KeyStream s(b.data(), b.size());
  std::vector<StreamKey> out;
  while (auto k = s.next()) out.push_back(*k);
  return out;
}

// Leaves the delays out, so a table of cases can compare keys alone.
std::vector<Input> keysOf(const Bytes& b) {
  std::vector<Input> out;
  for (const StreamKey& k : decode(b)) out.push_back(k.key);
  return out;
}

Key ch(char c) {
  return Key(c);
}

// What a terminal gives for an escape sequence it cannot decode.
constexpr Key kUndecoded = key::extended(0);

TEST(KeyStream, ReadsEveryKindOfKeyFromItsBytes) {
  const Key esc = ch('\x1b');
  struct Case {
    Bytes bytes;
    std::vector<Input> keys;
  };
  // After ESC and '[' the unfinished sequence swallows four bytes, so of 1 2 3 4 5 only the 5 is
  // left as a key. 0xFF makes the next byte a plain character, whatever it would mean alone, and
  // gives nothing when it comes last. Click bytes wrap round and count from one: the row is the
  // byte modulo 26 plus 1, the column the byte modulo 81 plus 1, so 28 and 92 give 2 + 1 = 3 and
  // 11 + 1 = 12.
  const std::vector<Case> cases = {
      {{0x00, 0x48}, {key::kUp}},
      {{0x00, 0xFF}, {key::extended(0xFF)}},
      {{0x00}, {ch('\0')}},  // a lone NUL: an extended key cut short
      {{0x1B, '[', 'A', 'a'}, {kUndecoded, ch('a')}},
      {{0x1B, '[', '1', '2', '3', '4', '5'}, {kUndecoded, ch('5')}},  // no final byte
      {{0x1B, 'O'}, {kUndecoded}},
      {{0x1B, 'x'}, {esc, ch('x')}},
      {{0x1B}, {esc}},
      {{0x01, 0x0D, 0x7F, 'n'}, {ch('\x01'), key::kEnterKey, ch('\x7f'), ch('n')}},
      {{0x80, 0x8A, 0x94, 0xBF}, {key::kRight, key::kEnterKey, key::kEnd, ch('\n')}},
      {{0xFF, 0x1B, 0xFF, 0x00, 0xFF, 0x80, 0xC0, 0xFC, 0xFF, 0xFD},
       {esc, ch('\0'), ch('\x80'), ch('\xc0'), ch('\xfc'), ch('\xfd')}},
      {{0xFD, 2, 11, 0xFD, 25, 80, 0xFD, 26 + 2, 81 + 11},
       {Click{3, 12}, Click{26, 81}, Click{3, 12}}},
      {{0xFD, 2}, {}},     // a click cut short
      {{0xFE, 0x03}, {}},  // a delay with no key after it
      {{'A', 0xFF}, {ch('A')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keysOf(c.bytes), c.keys) << "bytes starting " << int(c.bytes.at(0));
  }
}

// The byte after 0xFE is the delay, 16 standing for half a second. It belongs to the next key
// only: the second 0x8A comes back without one.
TEST(KeyStream, ADelayPrefixTimesTheKeyAfterIt) {
  const auto keys = decode({0xFE, 16, 0x8A, 0x8A});
  ASSERT_EQ(keys.size(), 2u);
  ASSERT_TRUE(keys[0].delay.has_value());
  EXPECT_DOUBLE_EQ(*keys[0].delay, 0.5);
  EXPECT_EQ(keys[0].key, key::kEnterKey);
  EXPECT_FALSE(keys[1].delay.has_value());
}

TEST(KeyStream, EncodedKeysReadBackAsTheSameKeys) {
  std::vector<StreamKey> keys;
  // All 256 characters, those that also serve as prefixes included. A NUL written bare, for
  // instance, would take the next key's byte as its scan code, and every later key would be off.
  for (int b = 0; b < 256; ++b) keys.push_back({ch(static_cast<char>(b)), std::nullopt});
  for (int scan = 0; scan < 256; ++scan)
    keys.push_back({key::extended(static_cast<unsigned char>(scan)), std::nullopt});
  // An undecoded key followed by '[' must come back as two keys, not run together into one
  // sequence.
  keys.push_back({kUndecoded, 0.25});
  keys.push_back({ch('['), std::nullopt});
  // The first and last cells of the screen, then the largest row and column a click's bytes can
  // name.
  keys.push_back({Click{1, 1}, std::nullopt});
  keys.push_back({Click{25, 80}, 1.0});
  keys.push_back({Click{26, 81}, std::nullopt});
  const Bytes bytes = encodeKeys(keys);
  const auto back = decode(bytes);
  ASSERT_EQ(back.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(back[i].key, keys[i].key) << "key " << i;
    // Compared exactly, which the delays chosen above allow: they must come back without rounding.
    EXPECT_EQ(back[i].delay, keys[i].delay) << "key " << i;
  }
  // Rows read back as 1 to 26, so the encoder has to refuse row 27 rather than let it wrap round
  // to row 1.
  EXPECT_THROW(encodeKeys({{Click{27, 1}, std::nullopt}}), std::invalid_argument)
      << "no byte form for a click below the row just off the screen";
}

// A board at the player's turn with nine cards, the first one selected.
struct Prompt : TestGame {
  // The hand must be set before the board is drawn, and the cursor index and text cursor last, so
  // that state and screen agree. The game number and deck index matter too: checkAfterKey refuses
  // deck index 0 once a game has begun.
  Prompt() {
    setPlayerHand({code('R', "1"), code('G', "2"), code('B', "3"), code('Y', "4"), code('R', "S"),
                   code('G', "D2"), code('X', "W"), code('B', "R"), code('Y', "9")});
    setComputerHand({code('G', "1"), code('G', "5")});
    state.hand.table.cardInPlay = code('R', "7");
    state.hand.table.nextDeckIndex = 16;
    state.tally.gameNumber = 1;
    redrawBoard(ctx, table());
    showTurnPrompt(con, state.board, table(), state.settings.sound);
    state.view.cursor = 1;
    con.setCursor(3, 1);
  }
};

TEST(TurnPromptCheck, HoldsOnTheGamesOwnBoardAndAfterItsCursorMoves) {
  Prompt p;
  EXPECT_TRUE(atTurnPrompt(p.con.screen()));
  EXPECT_EQ(checkAtTurnPrompt(p.state, p.con.screen()), "");
  // Eight steps right from card 1 end on card 9; card 8 is the first of the second row.
  for (int i = 0; i < 8; ++i)
    drawCursor(p.con, p.state, p.state.hand.table.player, key::kRight);  // to the second row
  EXPECT_EQ(p.state.view.cursor, 9);
  EXPECT_EQ(checkAtTurnPrompt(p.state, p.con.screen()), "");
  drawCursor(p.con, p.state, p.state.hand.table.player, key::kUp);
  EXPECT_EQ(checkAtTurnPrompt(p.state, p.con.screen()), "");
}

TEST(TurnPromptCheck, FiresOnEveryWayTheCursorCanGoWrong) {
  struct Case {
    const char* what;
    void (*breakIt)(Prompt&);
    const char* expected;
  };
  const Case cases[] = {
      {"index moved, highlight not", [](Prompt& p) { p.state.view.cursor = 2; },
       "card 1 is highlighted while cursorIndex is 2"},
      {"index past the hand", [](Prompt& p) { p.state.view.cursor = 10; }, "names no card"},
      {"index zero", [](Prompt& p) { p.state.view.cursor = 0; }, "names no card"},
      {"a second card lit",
       [](Prompt& p) {
         // Row 9, column 1 is the corner of card 8. Bright white there makes it look selected
         // while card 1 still is, and the text cursor then goes back to card 1 so that the
         // highlight is the only thing wrong.
         p.con.setCursor(9, 1);
         p.con.setColor(15, 0);
         p.con.putText(std::string(1, '\xda'));
         p.con.setCursor(3, 1);
       },
       "card 8 is highlighted"},
      {"text cursor off the card", [](Prompt& p) { p.con.setCursor(20, 1); },
       "the text cursor is at (20, 1)"},
  };
  for (const Case& c : cases) {
    // A new board for each case, since the damage stays in the state and on the screen.
    Prompt p;
    c.breakIt(p);
    EXPECT_NE(checkAtTurnPrompt(p.state, p.con.screen()).find(c.expected), std::string::npos)
        << c.what << ": " << checkAtTurnPrompt(p.state, p.con.screen());
  }
}

TEST(TurnPromptCheck, ThePlayAgainQuestionIsNoTurnPrompt) {
  Prompt p;
  // The fixture's board is at the turn prompt until this text goes over row 22, so the question
  // alone has to change the answer.
  p.con.setCursor(22, 1);
  p.con.putText("Play again?  (Y, n)  ");
  EXPECT_FALSE(atTurnPrompt(p.con.screen()));
}

TEST(AfterKeyCheck, FiresOnBrokenHandsDeckIndexCursorAndScrolling) {
  struct Case {
    const char* what;
    void (*breakIt)(GameState&, Screen&);
    const char* expected;
  };
  const Case cases[] = {
      {"nothing broken", [](GameState&, Screen&) {}, ""},
      {"title screen, no deal yet",
       [](GameState& s, Screen&) {
         // Deck index 0 is allowed only together with game number 0; a later case sets the same
         // index in game 1 and must be reported.
         s.tally.gameNumber = 0;
         s.hand.table.nextDeckIndex = 0;
       },
       ""},
      {"29 cards", [](GameState& s, Screen&) { s.hand.table.player.count = 29; },
       "player count 29"},
      {"negative count", [](GameState& s, Screen&) { s.hand.table.computer.count = -1; },
       "computer count -1"},
      {"empty slot in the hand", [](GameState& s, Screen&) { s.hand.table.computer.cards[2] = 0; },
       "computer slot 2 holds card code 0"},
      {"code past the deck", [](GameState& s, Screen&) { s.hand.table.player.cards[9] = 109; },
       "player slot 9 holds card code 109"},
      {"deck index past the end", [](GameState& s, Screen&) { s.hand.table.nextDeckIndex = 110; },
       "nextDeckIndex 110"},
      {"deck index zero in a game", [](GameState& s, Screen&) { s.hand.table.nextDeckIndex = 0; },
       "nextDeckIndex 0"},
      {"cursor below the screen", [](GameState&, Screen& sc) { sc.setCursor(26, 1); },
       "off the screen at (26, 1)"},
      {"cursor past the line end", [](GameState&, Screen& sc) { sc.setCursor(5, 82); },
       "off the screen at (5, 82)"},
      {"scrolled",
       [](GameState&, Screen& sc) {
         // Ending a line on the bottom row pushes the screen up by one, which the scroll count
         // records.
         sc.setCursor(25, 1);
         sc.putLine("");
       },
       "scrolled 1 times"},
  };
  for (const Case& c : cases) {
    Prompt p;
    // The case breaks copies, so the state and the screen can be damaged apart from the fixture's
    // console.
    GameState state = p.state;
    Screen screen = p.con.screen();
    c.breakIt(state, screen);
    const std::string problem = checkAfterKey(state, screen);
    // An empty expectation needs an exact comparison: find("") succeeds in any string, so a false
    // alarm would pass unseen.
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(problem, "") << c.what;
    } else {
      EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": " << problem;
    }
  }
  Prompt p;
  Screen edge = p.con.screen();
  edge.setCursor(25, 81);  // just past the last cell is still on the screen
  EXPECT_EQ(checkAfterKey(p.state, edge), "");
}

TEST(FuzzOneInput, JudgesHowTheRunEnded) {
  const Bytes empty;
  // With no bytes the script ends at the first wait for a key. That counts as Stopped but is no
  // problem, as running out of keys is a normal end.
  FuzzResult r = fuzzOneInput(empty.data(), 0);
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(r.outcome.kind, RunOutcome::Kind::Stopped);
  EXPECT_EQ(r.keys, 0);

  const Bytes esc = {0xFF, 0x1B};
  r = fuzzOneInput(esc.data(), esc.size());
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(r.outcome.kind, RunOutcome::Kind::Closed);
  EXPECT_EQ(r.keys, 1);

  // Eight bytes make five keys: x, 0x01, the pair 0x00 0x3B, the sequence ESC [ Z, and q.
  const Bytes junk = {'x', 0x01, 0x00, 0x3B, 0x1B, '[', 'Z', 'q'};
  r = fuzzOneInput(junk.data(), junk.size());
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(r.outcome.kind, RunOutcome::Kind::Stopped) << "junk keys do nothing";
  EXPECT_EQ(r.keys, 5);
}

TEST(FuzzOneInput, ABotsKeysReplayAsWholeHandsEndedByN) {
  // The hands are counted from both sides' wins, so 3 means that each hand was played to its end.
  // Closed without a problem means the last key was Esc or n.
  const Bytes three = botInput(3, 0.2, 4);
  const FuzzResult r = fuzzOneInput(three.data(), three.size());
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(r.hands, 3);
  EXPECT_EQ(r.outcome.kind, RunOutcome::Kind::Closed);
  EXPECT_GT(r.keys, 20);
}

TEST(FuzzOneInput, TheClickTourKeepsEveryCheckAndEndsByEscOrTheHandsEnd) {
  // The tour may end as Closed or as Stopped, so only a crash is ruled out; the empty problem
  // already covers the manner of either end.
  const Bytes tour = clickTourInput();
  const FuzzResult r = fuzzOneInput(tour.data(), tour.size());
  EXPECT_EQ(r.problem, "");
  EXPECT_NE(r.outcome.kind, RunOutcome::Kind::Crashed);
  EXPECT_GT(r.keys, 100) << "the clicks were read";
}

TEST(FuzzOneInput, TheKeyTourEndsByEsc) {
  const Bytes tour = keyTourInput();
  const FuzzResult r = fuzzOneInput(tour.data(), tour.size());
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(r.outcome.kind, RunOutcome::Kind::Closed);
}

}  // namespace
}  // namespace telva::fuzz
