#include "game/run.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "console/faults.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

// A scripted back end whose first wait fails the way a real facility can.
class FailingBackend : public ScriptedBackend {
 public:
  explicit FailingBackend(std::function<void()> fail) : fail_(std::move(fail)) {}
  void sleep(double, bool, double) override { fail_(); }

 private:
  std::function<void()> fail_;
};

struct FaultCase {
  const char* name;
  std::function<void()> fail;
  int code;
};

TEST(RunProgram, EveryFaultReachesTheCrashReportWithItsCode) {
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
    EXPECT_EQ(out.message, "     Error number " + std::to_string(c.code) +
                               " caused this program to crash.     ")
        << c.name << ": the board's report line, for standard error";
    // The report stands on the screen too.
    bool shown = false;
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

}  // namespace
}  // namespace telva
