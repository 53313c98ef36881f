// The scripted back end that every game test runs on: its virtual clock, its keyboard (keys
// pressed when the game blocks, at a moment of the clock, or ahead of time), its log, and the
// clear stop when the keys run out.

#include "console/scripted_backend.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/faults.hpp"
#include "support/input_print.hpp"

namespace telva {
namespace {

// Checks the scripted backend through the Console a game would use, so the rules tested are those
// a game meets. Input reaches the keyboard by three routes: press holds a key until the console
// blocks for one, pressAt holds it until the clock reaches a moment, and typeAhead queues it at
// once. Waits, pauses and blocking reads move the virtual clock, which in turn releases timed
// input. The tests then compare the input read, the elapsed time and the log, whose order and
// moments show when each thing happened.
struct Scripted : ::testing::Test {
  ScriptedBackend backend;
  Console con{backend};

  // The keys the game read, in order.
  std::vector<Input> keysRead() const {
    std::vector<Input> keys;
    for (const LogEntry& e : backend.log()) {
      // Clicks are logged as KeyRead too, which is why the list holds Input and not Key.
      if (e.kind == LogEntry::Kind::KeyRead) keys.push_back(e.key);
    }
    return keys;
  }
};

TEST_F(Scripted, EveryWaitAndPauseAdvancesTheVirtualClockAtOnce) {
  con.waitSeconds(0.5);
  con.pauseSeconds(2);
  con.waitSeconds(0.3);
  EXPECT_DOUBLE_EQ(backend.elapsed(), 2.8);
  const auto& log = backend.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].kind, LogEntry::Kind::Pause);
  // An entry carries the moment it began, not the one it ended: the pause starts at 0.5 and the
  // last wait at 0.5 + 2 = 2.5.
  EXPECT_DOUBLE_EQ(log[1].at, 0.5);
  EXPECT_DOUBLE_EQ(log[2].at, 2.5);
}

TEST_F(Scripted, TheClockStartsAtNoonAndIsSecondsSinceMidnight) {
  EXPECT_DOUBLE_EQ(con.secondsClock(), 12 * 3600.0);
  con.waitSeconds(0.75);
  EXPECT_DOUBLE_EQ(con.secondsClock(), 12 * 3600.0 + 0.75);
}

TEST_F(Scripted, TheClockGoesBackToZeroAtMidnightAndAWaitAcrossItStillEnds) {
  // The clock starts at 86399, one second before midnight, and the wait runs 1.5 seconds past it.
  // A wait that compared secondsClock with an end of 86401.5 would never finish, since the clock
  // falls back to zero at 86400. elapsed() doesn't fall back.
  ScriptedBackend late(24 * 3600.0 - 1.0);
  Console c(late);
  c.waitSeconds(2.5);
  EXPECT_DOUBLE_EQ(late.elapsed(), 2.5);
  EXPECT_NEAR(c.secondsClock(), 1.5, 1e-9);
}

TEST_F(Scripted, PressedKeysAreTypedOnlyWhenTheGameBlocksForAKey) {
  backend.press('a');
  EXPECT_EQ(con.readInput(), std::nullopt)
      << "a pressed key is not in the keyboard before the game waits";
  con.pauseSeconds(3);
  EXPECT_DOUBLE_EQ(backend.elapsed(), 3.0) << "nor does it end a pause";
  EXPECT_EQ(con.waitInput(), Key('a'));
  EXPECT_DOUBLE_EQ(backend.elapsed(), 3.0) << "blocking for a pressed key takes no time";
}

TEST_F(Scripted, AKeyPressedAtAMomentEndsAPauseThenAndStaysQueued) {
  // The moment counts from the start of the run, as elapsed() does, and not from midnight;
  // secondsClock already stands at 43200 here.
  backend.pressAt(1.25, 'x');
  con.pauseSeconds(5);
  EXPECT_DOUBLE_EQ(backend.elapsed(), 1.25);
  EXPECT_EQ(con.readInput(), Input('x')) << "the key that ended the pause is still there";
}

TEST_F(Scripted, AKeyPressedAfterThePauseLeavesItToRunItsFullTime) {
  backend.pressAt(6, 'x');
  con.pauseSeconds(5);
  EXPECT_DOUBLE_EQ(backend.elapsed(), 5.0);
  EXPECT_EQ(con.readInput(), std::nullopt);
  // This brings the clock to exactly 6, and a key due at the very end of a wait counts as typed.
  con.waitSeconds(1);
  EXPECT_EQ(con.readInput(), Input('x'));
}

TEST_F(Scripted, APauseWithAKeyAlreadyQueuedEndsAtOnce) {
  backend.typeAhead('k');
  con.pauseSeconds(1);
  EXPECT_DOUBLE_EQ(backend.elapsed(), 0.0);
  EXPECT_EQ(con.readInput(), Input('k'));
  // Two entries: the pause of no length, then the reading of the key.
  ASSERT_EQ(backend.log().size(), 2u);
  EXPECT_EQ(backend.log()[0].kind, LogEntry::Kind::Pause) << "the pause is logged all the same";
}

TEST_F(Scripted, AWaitRunsItsFullTimeAndKeepsTheKeysTypedMeanwhileInOrder) {
  backend.pressAt(0.2, '1');
  backend.pressAt(0.4, '2');
  // Unlike a pause, a wait is not cut short by a key; both keys queue up while it runs on to 1.0.
  con.waitSeconds(1);
  EXPECT_DOUBLE_EQ(backend.elapsed(), 1.0);
  EXPECT_EQ(con.readInput(), Input('1'));
  EXPECT_EQ(con.readInput(), Input('2'));
  EXPECT_EQ(con.readInput(), std::nullopt);
}

TEST_F(Scripted, BlockingForATimedKeyMovesTheClockToItsMoment) {
  backend.pressAt(30, 'q');
  EXPECT_EQ(con.waitInput(), Key('q'));
  EXPECT_DOUBLE_EQ(backend.elapsed(), 30.0);
  ASSERT_EQ(keysRead(), std::vector<Input>{Key('q')});
  // The entry has the moment the key was read, after the clock jumped from 0 to 30.
  EXPECT_DOUBLE_EQ(backend.log().back().at, 30.0);
}

TEST_F(Scripted, KeysAreTypedInScriptOrderALaterOneWaitsForThoseBefore) {
  backend.press('1');
  backend.pressAt(0.5, '2');  // its moment comes, but the first key is still untyped
  con.pauseSeconds(1);
  EXPECT_DOUBLE_EQ(backend.elapsed(), 1.0);
  EXPECT_EQ(con.readInput(), std::nullopt);
  EXPECT_EQ(con.waitInput(), Key('1'));
  // Once '1' is typed, '2' heads the script with its moment already past, so it follows at once
  // and a read that doesn't block finds it.
  EXPECT_EQ(con.readInput(), Input('2'));
}

TEST_F(Scripted, ATypedAheadKeyIsInTheKeyboardAtOnceEvenWithPressedKeysWaiting) {
  backend.press('L');
  backend.typeAhead('N');
  // 'N' skips the script and is read first, although 'L' was given earlier.
  EXPECT_EQ(con.readInput(), Input('N'));
  EXPECT_EQ(con.waitInput(), Key('L'));
}

TEST_F(Scripted, AnEmptyScriptStopsTheRunWhenTheGameWaitsForAKey) {
  backend.press('a');
  // One key is read first, so the stop below comes from the script running out and not from
  // blocking as such.
  EXPECT_EQ(con.waitInput(), Key('a'));
  // Caught by hand and not with EXPECT_THROW, because the reason and the message are checked too.
  try {
    con.waitInput();
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.why, RunStop::Why::ScriptEnded);
    EXPECT_FALSE(stop.message.empty());
  }
}

TEST_F(Scripted, AnEmptyScriptDoesNotStopAWaitOrAPause) {
  EXPECT_NO_THROW(con.waitSeconds(1));
  EXPECT_NO_THROW(con.pauseSeconds(1));
  EXPECT_EQ(con.readInput(), std::nullopt);
  // With no key to cut it short, the pause runs its full second after the wait's.
  EXPECT_DOUBLE_EQ(backend.elapsed(), 2.0);
}

TEST_F(Scripted, KeysLeftCountsTheScriptAndTheKeyboard) {
  backend.press({'a', 'b'});
  backend.typeAhead('c');
  EXPECT_EQ(backend.keysLeft(), 3u);
  // Takes 'c', the only key in the keyboard; 'a' and 'b' stay in the script until the console
  // blocks.
  con.readInput();
  EXPECT_EQ(backend.keysLeft(), 2u);
}

TEST_F(Scripted, ThePlayerProgramAnswersOnceTheScriptIsEmpty) {
  backend.press('s');
  int asked = 0;
  backend.whenIdle([&]() -> std::optional<Input> {
    // The first two calls answer '1' and '2'. The third returns nothing, which ends the run as an
    // empty script does.
    if (++asked > 2) return std::nullopt;
    return Key(static_cast<char>('0' + asked));
  });
  EXPECT_EQ(con.waitInput(), Key('s'));
  // The program is not even asked while the script still has a key to give.
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(con.waitInput(), Key('1'));
  EXPECT_EQ(con.waitInput(), Key('2'));
  EXPECT_THROW(con.waitInput(), RunStop);
}

TEST_F(Scripted, TheLogKeepsWaitsPausesTonesAndKeysInOrderWithTheFrameShown) {
  backend.press('z');
  con.putText("A");
  con.waitSeconds(0.5);
  con.tone(440, 1);
  con.putText("B");
  EXPECT_EQ(con.waitInput(), Key('z'));
  con.pauseSeconds(1);
  const auto& log = backend.log();
  // Writing text makes no entry of its own. 'z' was scripted first but comes third, because a key
  // is logged when it is read.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, LogEntry::Kind::Wait);
  EXPECT_EQ(log[0].frame.textAt(1, 1, 2), "A ");
  EXPECT_EQ(log[1].kind, LogEntry::Kind::Tone);
  EXPECT_EQ(log[2].kind, LogEntry::Kind::KeyRead);
  EXPECT_EQ(log[2].key, Key('z'));
  EXPECT_EQ(log[3].kind, LogEntry::Kind::Pause);
  EXPECT_EQ(log[3].frame.textAt(1, 1, 2), "AB");
}

TEST_F(Scripted, TheKeyHookSeesEveryKeyTheGameTakes) {
  std::vector<Input> seen;
  backend.onInputTaken([&](const Input& k) { seen.push_back(k); });
  backend.press({'a', key::kEnd});
  backend.typeAhead('b');
  con.readInput();
  con.waitInput();
  con.waitInput();
  // The typed-ahead 'b' comes first, since readInput finds it before any pressed key is released.
  // The hook is called for readInput and waitInput alike.
  EXPECT_EQ(seen, (std::vector<Input>{Key('b'), Key('a'), key::kEnd}));
}

TEST_F(Scripted, ClicksAreTypedAmongTheKeysInScriptOrderAndEndAPauseAsAKeyDoes) {
  backend.press('a');
  backend.click(4, 12);
  backend.clickAt(3.0, 25, 80);
  EXPECT_EQ(con.waitInput(), Key('a'));
  const Input first = con.waitInput();
  EXPECT_EQ(clickOf(first), (Click{4, 12}));
  con.pauseSeconds(5);
  // The pause began at 0, as blocking for the untimed key and click took no time, so it ends after
  // 3 of its 5 seconds.
  EXPECT_DOUBLE_EQ(backend.elapsed(), 3.0) << "the timed click ended the pause";
  EXPECT_EQ(con.readInput(), Input(Click{25, 80})) << "and stayed in the keyboard";
  // 'a' and both clicks.
  EXPECT_EQ(keysRead().size(), 3u);
}

// A click is no key and no key is a click; the unknown extended key (scan code 0) is no NUL
// character either.
TEST(Input, ClicksAndKeysAreToldApartWhateverTheyCarry) {
  // 255,255 lies outside the 25 by 80 screen, so telling a click from a key must not rest on its
  // position being a real one.
  for (Click at : {Click{1, 1}, Click{25, 80}, Click{13, 40}, Click{255, 255}}) {
    EXPECT_EQ(clickOf(Input(at)), at);
    EXPECT_EQ(keyOf(Input(at)), std::nullopt);
    EXPECT_FALSE(Input(at) == key::kEnterKey);
  }
  for (Key k :
       {Key('a'), Key('\0'), key::kEnd, key::kEnterKey, key::extended(0), key::extended(255)}) {
    EXPECT_EQ(clickOf(Input(k)), std::nullopt) << describe(k);
    EXPECT_EQ(keyOf(Input(k)), k);
  }
  EXPECT_NE(Key('\0'), key::extended(0));
  EXPECT_TRUE(Key('y').isChar('y'));
  // The scan code equals the character code of 'y' here, so isChar must look at the kind of key as
  // well as its number.
  EXPECT_FALSE(key::extended('y').isChar('y'));
}

}  // namespace
}  // namespace telva
