/*
 * Plays runs against scripted back ends and checks what runProgram returns and draws, along with
 * the closing summary line. The outcome kind tells the endings apart: Crashed for an exception
 * thrown from a wait, Stopped when the scripted input is used up, Closed after Esc. The screen is
 * read from two places: the live console for the crash report, and the back end's log and last
 * shown frame for the cards.
 */
#include "game/run.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "console/console.hpp"
#include "console/faults.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

// A scripted back end whose first wait fails the way a real facility can.
class FailingBackend : public ScriptedBackend {
 public:
  explicit FailingBackend(std::function<void()> fail) : fail_(std::move(fail)) {}
  // With the default options the run waits before it needs a key, so the failure comes up from
  // inside runProgram and has to be turned into an outcome there.
  void sleep(double, bool, double) override { fail_(); }

 private:
  std::function<void()> fail_;
};

struct FaultCase {
  const char* name;
  std::function<void()> fail;
  int code;
};

TEST(RunSummary, SaysTheGamesTheWinsAndThePointsOrNothingBeforeAGameEnds) {
  struct Case {
    Tally tally;
    std::string line;
  };
  // The number of games is wins plus losses, not gameNumber, which also counts a game still under
  // way: 2 + 1 gives 3 games although gameNumber is 4.
  const Case cases[] = {
      {{}, ""},
      // A game under way when the run ended counts for nothing.
      {{.gameNumber = 1}, ""},
      {{.gameNumber = 4,
        .playerTotal = 87,
        .computerTotal = 40,
        .playerWins = 2,
        .computerWins = 1},
       "TELVA: 3 games, you won 2 (87 points), the computer 1 (40 points)."},
      {{.gameNumber = 1, .playerTotal = 1, .playerWins = 1},
       "TELVA: 1 game, you won 1 (1 point), the computer 0 (0 points)."},
      {{.gameNumber = 2, .computerTotal = 312, .computerWins = 2},
       "TELVA: 2 games, you won 0 (0 points), the computer 2 (312 points)."},
  };
  for (const Case& c : cases) EXPECT_EQ(runSummary(c.tally), c.line);
}

TEST(RunProgram, EveryFaultReachesTheCrashReportWithItsCode) {
  // Order matters where the types derive from one another: std::overflow_error is a
  // std::runtime_error yet must give 6, not 51, so it has to be recognised first. The thrown int
  // belongs to no exception class, so a handler for std::exception would miss it.
  const FaultCase cases[] = {
      {"console", [] { throw Fault(fault::kConsoleArgument, "x"); }, 5},
      {"memory", [] { throw std::bad_alloc(); }, 7},
      {"string", [] { throw std::length_error("x"); }, 14},
      {"subscript", [] { throw std::out_of_range("x"); }, 9},
      {"overflow", [] { throw std::overflow_error("x"); }, 6},
      {"other", [] { throw std::runtime_error("x"); }, 51},
      {"not an exception class", [] { throw 42; }, 51},
  };
  for (const auto& c : cases) {
    FailingBackend backend(c.fail);
    Console con(backend);
    GameState state;
    const RunOutcome out = runProgram(con, state, Options{});
    EXPECT_EQ(out.kind, RunOutcome::Kind::Crashed) << c.name;
    EXPECT_EQ(out.status, 1) << c.name;
    EXPECT_EQ(out.faultCode, c.code) << c.name;
    EXPECT_EQ(out.message,
              "     Error number " + std::to_string(c.code) + " caused this program to crash.     ")
        << c.name << ": the board's report line, for standard error";
    // The report stands on the screen too.
    bool shown = false;
    // All 25 rows are searched because the report's row depends on where the cursor was when the
    // wait failed.
    for (int r = 1; r <= 25; ++r)
      shown |= con.screen().rowText(r).find("Error number " + std::to_string(c.code) +
                                            " caused this program to crash.") != std::string::npos;
    EXPECT_TRUE(shown) << c.name;
  }
}

TEST(RunProgram, RunningOutOfScriptedKeysStopsTheRunInsteadOfHanging) {
  ScriptedBackend backend;
  Console con(backend);
  GameState state;
  const RunOutcome out = runProgram(con, state, Options{});
  EXPECT_EQ(out.kind, RunOutcome::Kind::Stopped);
  EXPECT_NE(out.status, 0);
  EXPECT_NE(out.message.find("scripted keys ran out"), std::string::npos);
}

// Marks reach every card face of a whole run: the title's spread, the hand and the card in play.
TEST(RunProgram, MarksOnPutALetterOnEveryColouredCardOfTheRun) {
  for (MarksMode mode : {MarksMode::On, MarksMode::Off, MarksMode::Auto}) {
    ScriptedBackend backend;
    Console con(backend);
    GameState state;
    Options options;
    options.seed = 3;
    options.marks = mode;
    options.fastStart = true;
    backend.press(key::kEscKey);
    const RunOutcome out = runProgram(con, state, options);
    ASSERT_EQ(out.kind, RunOutcome::Kind::Closed);
    // Auto is settled by main from the terminal; a run that gets it unsettled draws no marks.
    const bool want = mode == MarksMode::On;
    // A mark sits three rows below and seven columns right of the card's top left corner: the card
    // at (1,1) has it at (4,8).
    auto lettered = [](const Screen& s, int r, int c) {
      const char ch = static_cast<char>(s.at(r + 3, c + 7).ch);
      return ch == 'B' || ch == 'G' || ch == 'R' || ch == 'Y';
    };
    const Screen& title = backend.log().front().frame;  // the title's pause
    int checked = 0;
    for (int r : {1, 7, 13, 19}) {
      for (int c = 1; c <= 67; c += 11) {
        const int markRow = r + 3, markColumn = c + 7;
        // Four rows of seven cards make 28. Their marks fall on rows 4, 10, 16 and 22; on rows 10
        // and 16 the columns 19, 30, 41 and 52 lie under a band, which skips 8 cards and leaves
        // 20.
        const bool underABand = (markRow >= 8 && markRow <= 10) || (markRow >= 14 && markRow <= 16);
        if (underABand && markColumn >= 17 && markColumn <= 59) continue;
        const bool wild = title.textAt(r + 1, c + 2, 4) == "Wild";
        EXPECT_EQ(lettered(title, r, c), want && !wild)
            << "title card at (" << r << "," << c << ")";
        ++checked;
      }
    }
    EXPECT_EQ(checked, 20);
    const Screen& board = backend.shown();
    int handMarks = 0;
    for (int c = 1; c <= 67; c += 11) handMarks += lettered(board, 3, c);
    EXPECT_EQ(handMarks, want ? 7 : 0) << "seed 3 deals no wild card";
    EXPECT_EQ(lettered(board, 19, 68), want) << "the card turned up is never wild";
  }
}

}  // namespace
}  // namespace telva
