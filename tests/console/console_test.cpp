// The console services beyond the screen model: putNumber, range checks (fault 5), keys, waits
// and what the back end is shown before each wait, the clock and the random source.

#include "console/console.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "console/faults.hpp"
#include "console/scripted_backend.hpp"

namespace telva {
namespace {

// Drives a Console over a ScriptedBackend and checks what each service leaves behind. A test acts
// through the console, then reads the result from the console's screen and cursor, or from the
// backend's log, elapsed time and count of presents. The backend is declared before the console
// because the console is built on it, and members are destroyed in reverse order. Two
// parameterized suites extend the fixture, one for the text of numbers and one for arguments out
// of range.
struct ConsoleTest : ::testing::Test {
  ScriptedBackend backend;
  Console con{backend};

  std::string written(int row, int column, int length) const {
    return con.screen().textAt(row, column, length);
  }
};

// text is the whole expected output, with the sign or blank in front and the blank behind.
struct NumberCase {
  long long n;
  const char* text;
};

class PutNumber : public ConsoleTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(PutNumber, WritesSignOrBlankDigitsAndOneBlank) {
  const NumberCase& c = GetParam();
  const std::string want = c.text;
  con.setCursor(3, 5);
  con.putNumber(c.n);
  EXPECT_EQ(written(3, 5, static_cast<int>(want.size())), want);
  // An extra blank at the end would not show in the text on a blank screen, but it would move the
  // cursor. " 500 " is five characters long, so the cursor goes from column 5 to 10.
  EXPECT_EQ(con.cursorColumn(), 5 + static_cast<int>(want.size()));
}

// LLONG_MIN has no positive counterpart in long long, so code that negates the number before
// taking its digits would overflow there.
INSTANTIATE_TEST_SUITE_P(Cases, PutNumber,
                         ::testing::Values(NumberCase{7, " 7 "}, NumberCase{0, " 0 "},
                                           NumberCase{-3, "-3 "}, NumberCase{500, " 500 "},
                                           NumberCase{-32768, "-32768 "},
                                           NumberCase{LLONG_MAX, " 9223372036854775807 "},
                                           NumberCase{LLONG_MIN, "-9223372036854775808 "}));

TEST_F(ConsoleTest, PutNumberFollowsTheWrapRuleAsOneText) {
  con.setCursor(9, 78);
  con.putNumber(12);  // " 12 " does not fit in columns 78-80
  // Put as separate pieces, the leading blank and the digits would fill columns 78 to 80 and only
  // the last blank would move down. Three blanks here show that the number moved whole.
  EXPECT_EQ(written(9, 78, 3), "   ");
  EXPECT_EQ(written(10, 1, 4), " 12 ");
}

// Every service called out of range is fault 5, and the screen is left as it was.
struct RangeCase {
  const char* name;
  std::function<void(Console&)> call;
};

class OutOfRange : public ConsoleTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(OutOfRange, IsFaultFive) {
  // Position and colours differ from the starting 1,1 and 7 on 0, so a call that resets them
  // before it faults is noticed too.
  con.setCursor(4, 4);
  con.setColor(3, 1);
  // This has to be a copy: a reference would follow any change the call makes, and the comparison
  // below would hold whatever happened.
  const Screen before = con.screen();
  try {
    GetParam().call(con);
    // FAIL returns from the test, so the checks below run only after a fault was caught. An
    // exception of another type passes the handler and fails the test as well.
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), fault::kConsoleArgument);
  }
  EXPECT_EQ(con.screen(), before);
  EXPECT_EQ(con.cursorRow(), 4);
  EXPECT_EQ(con.cursorColumn(), 4);
  EXPECT_EQ(con.screen().foreground(), 3);
  EXPECT_EQ(con.screen().background(), 1);
}

// NaN compares false with every number, so a range check written as "seconds < 0" would let it
// through. At namespace scope the lambdas below can use it without a capture.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Where a call takes two arguments, only one is bad, so the fault can't come from the other.
// restoreCursor has its column limit one further out than setCursor: 81 is a fault above, but here
// it takes 82. The names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRange,
    ::testing::Values(RangeCase{"Row0", [](Console& c) { c.setCursor(0, 1); }},
                      RangeCase{"Row26", [](Console& c) { c.setCursor(26, 1); }},
                      RangeCase{"Column0", [](Console& c) { c.setCursor(1, 0); }},
                      RangeCase{"Column81", [](Console& c) { c.setCursor(1, 81); }},
                      RangeCase{"NegativeRow", [](Console& c) { c.setCursor(-1, 5); }},
                      RangeCase{"Foreground32", [](Console& c) { c.setColor(32, 0); }},
                      RangeCase{"NegativeForeground", [](Console& c) { c.setColor(-1, 0); }},
                      RangeCase{"Background8", [](Console& c) { c.setColor(7, 8); }},
                      RangeCase{"NegativeBackground", [](Console& c) { c.setColor(7, -1); }},
                      RangeCase{"NegativeWait", [](Console& c) { c.waitSeconds(-0.5); }},
                      RangeCase{"NaNWait", [](Console& c) { c.waitSeconds(kNaN); }},
                      RangeCase{"NegativePause", [](Console& c) { c.pauseSeconds(-1); }},
                      RangeCase{"ToneOfNoPitch", [](Console& c) { c.tone(0, 1); }},
                      RangeCase{"NegativeTicks", [](Console& c) { c.tone(440, -1); }},
                      RangeCase{"RestoreColumn82", [](Console& c) { c.restoreCursor(3, 82); }},
                      RangeCase{"RestoreRow0", [](Console& c) { c.restoreCursor(0, 5); }}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// The counterpart of the cases above: row 25 passes where 26 faults, foreground 31 where 32 does,
// and a wait of zero where a negative one does.
TEST_F(ConsoleTest, TheEdgesOfTheRangesAreAccepted) {
  EXPECT_NO_THROW(con.setCursor(1, 1));
  EXPECT_NO_THROW(con.setCursor(25, 80));
  EXPECT_NO_THROW(con.setColor(0, 0));
  EXPECT_NO_THROW(con.setColor(31, 7));
  EXPECT_NO_THROW(con.waitSeconds(0));
  EXPECT_NO_THROW(con.pauseSeconds(0));
}

TEST_F(ConsoleTest, RestoreCursorPutsBackAPositionJustPastTheEndOfARow) {
  con.setCursor(7, 75);
  con.putText("abcdef");  // ends in column 80
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  // The rest means something only from column 81, a position that setCursor refuses. Six
  // characters from column 75 end in column 80 and leave the cursor one past it.
  ASSERT_EQ(column, 81);
  con.setCursor(1, 1);
  con.restoreCursor(row, column);
  EXPECT_EQ(con.cursorRow(), 7);
  EXPECT_EQ(con.cursorColumn(), 81);
  // The restored cursor must still act as being past the row's end, so the next character goes to
  // row 8, column 1.
  con.putText("g");
  EXPECT_EQ(con.screen().textAt(8, 1, 1), "g");
}

TEST_F(ConsoleTest, ReadInputNeverWaits) {
  EXPECT_EQ(con.readInput(), std::nullopt);
  EXPECT_EQ(backend.elapsed(), 0);
  // typeAhead puts the key in the keyboard at once; a key given to press would stay out of
  // readInput's reach until the console blocks.
  backend.typeAhead('a');
  EXPECT_EQ(con.readInput(), Input('a'));
  EXPECT_EQ(con.readInput(), std::nullopt);
}

TEST_F(ConsoleTest, WaitInputShowsTheScreenThenReturnsTheKey) {
  backend.press({key::kUp, key::kEnterKey});
  con.setCursor(20, 1);
  con.putText("Your turn.");
  // Comparing with plain codes ties the named keys to their values: kUp to the extended scan code
  // 0x48, kEnterKey to a carriage return.
  EXPECT_EQ(con.waitInput(), key::extended(0x48));
  EXPECT_EQ(backend.shown(), con.screen()) << "the frame was shown before the wait";
  EXPECT_EQ(con.waitInput(), Key('\r'));
}

TEST_F(ConsoleTest, AKeyAlreadyQueuedIsReturnedWithoutShowingAgain) {
  backend.typeAhead('x');
  // Counted after the key is queued, so a difference could come only from waitInput.
  const long before = backend.presents();
  EXPECT_EQ(con.waitInput(), Key('x'));
  EXPECT_EQ(backend.presents(), before);
}

TEST_F(ConsoleTest, EveryWaitAndPauseShowsTheFinishedFrameFirst) {
  con.putText("one");
  con.waitSeconds(0.5);
  con.putText(" two");
  con.pauseSeconds(1);
  const auto& log = backend.log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, LogEntry::Kind::Wait);
  // " two" was written before the log is read, yet this frame still has blanks there: an entry
  // keeps the screen as it was at its own wait.
  EXPECT_EQ(log[0].frame.textAt(1, 1, 7), "one    ");
  EXPECT_EQ(log[1].kind, LogEntry::Kind::Pause);
  EXPECT_EQ(log[1].frame.textAt(1, 1, 7), "one two");
}

TEST_F(ConsoleTest, ThePaceScalesTheTimeWaitedButTheLogKeepsTheGamesFigure) {
  con.setPace(0.5);
  con.waitSeconds(2);
  // Two seconds at pace 0.5 take one second of the clock. At pace 0 the pause of five adds
  // nothing, so the total stays at 1.0.
  EXPECT_DOUBLE_EQ(backend.elapsed(), 1.0);
  con.setPace(0);
  con.pauseSeconds(5);
  EXPECT_DOUBLE_EQ(backend.elapsed(), 1.0);
  ASSERT_EQ(backend.log().size(), 2u);
  EXPECT_EQ(backend.log()[0].seconds, 2);
  EXPECT_EQ(backend.log()[1].seconds, 5);
}

TEST_F(ConsoleTest, ToneReachesTheBackEndInOrderWithTheWaits) {
  con.tone(880, 1);
  con.waitSeconds(0.3);
  con.tone(220, 1);
  const auto& log = backend.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].kind, LogEntry::Kind::Tone);
  EXPECT_EQ(log[0].freqHz, 880);
  EXPECT_EQ(log[0].ticks, 1);
  EXPECT_EQ(log[1].kind, LogEntry::Kind::Wait);
  EXPECT_EQ(log[2].freqHz, 220);
  // Only the wait moved the clock; the first tone took no time of its own, or this moment would be
  // later than 0.3.
  EXPECT_DOUBLE_EQ(log[2].at, 0.3);
}

TEST_F(ConsoleTest, SecondsClockRunsWithTheWaits) {
  // Taking the difference keeps the test free of the time of day at which the clock starts.
  const double start = con.secondsClock();
  con.waitSeconds(1.5);
  EXPECT_DOUBLE_EQ(con.secondsClock() - start, 1.5);
}

}  // namespace
}  // namespace telva
