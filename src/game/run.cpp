#include "game/run.hpp"

#include <cmath>
#include <new>
#include <stdexcept>

#include "console/faults.hpp"
#include "game/endings.hpp"
#include "game/setup.hpp"
#include "game/turn_loop.hpp"
#include "game/computers.hpp"
#include "screen/title_help.hpp"

namespace telva {

namespace {

// One game from its deal, told to the record as soon as it is scored (before its result is
// shown), or as cut short when it ends without a score, whatever cut it.
GameEnd playRecorded(GameState& state, Console& con, Player& computer, ComputerPlay against,
                     RecordKeeper* record) {
  if (record == nullptr) {
    setUpGame(state, con);
    return playGame(state, con, computer);
  }
  bool told = false;
  const auto scored = [&](const HandResult& hand) {
    told = true;
    record->gameEnded(against, hand);
  };
  GameEnd end = GameEnd::Leave;
  try {
    setUpGame(state, con);
    end = playGame(state, con, computer, scored);
  } catch (...) {
    if (!told) record->gameCut(against);
    throw;
  }
  if (!told) record->gameCut(against);
  return end;
}

// Start-up and the round of games until the player leaves. The computer's thinking takes the
// run's seed too (never as it deals), so that a run without --seed thinks differently as well as
// dealing differently, and a seeded run replays move for move.
RunOutcome playRun(GameState& state, Console& con, RunComputer& computer, const Options& options,
                   RecordKeeper* record) {
  state.settings.fastStart = options.fastStart;
  // main settles auto by the terminal; a run without one (tests) draws no marks unless asked.
  state.settings.marks = options.marks == MarksMode::On;
  con.setPace(options.pace);
  // Without a seed, the time of day to the microsecond, so every run deals differently.
  const std::uint64_t seed =
      options.seed ? *options.seed
                   : static_cast<std::uint64_t>(std::llround(con.secondsClock() * 1e6));
  state.random.seed(seed);
  computer.seed(seed);
  con.clearScreen();
  Context board = boardOf(state, con);
  titleScreen(board, dealTitleCards(state));
  for (;;) {
    if (playRecorded(state, con, computer.player(), options.computer, record) == GameEnd::Leave)
      return closeProgram(con);
  }
}

int faultCodeOf(std::exception_ptr fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const Fault& f) {
    return f.code();
  } catch (const std::bad_alloc&) {
    return fault::kOutOfMemory;
  } catch (const std::length_error&) {
    return fault::kStringSpace;
  } catch (const std::out_of_range&) {
    return fault::kSubscript;
  } catch (const std::overflow_error&) {
    return fault::kOverflow;
  } catch (...) {
    return fault::kInternal;
  }
}

}  // namespace

RunOutcome runProgram(Console& con, GameState& state, const Options& options,
                      RecordKeeper* record) {
  // The computer's own random source never deals; playRun seeds it from the run's seed. The
  // strong computer's thinking is bounded by the back end's clock.
  RunComputer computer(options.computer, [&con] { return con.steadySeconds(); });
  RunOutcome outcome;
  try {
    try {
      outcome = playRun(state, con, computer, options, record);
    } catch (const RunStop&) {
      throw;
    } catch (...) {
      outcome = reportCrash(con, faultCodeOf(std::current_exception()));
    }
  } catch (const RunStop& stop) {
    outcome.kind = RunOutcome::Kind::Stopped;
    outcome.signal = stop.signal;
    outcome.message = stop.message.empty() ? std::string{} : "telva: " + stop.message;
    switch (stop.why) {
      case RunStop::Why::QuitWhileTooSmall:
        outcome.status = 0;
        break;
      case RunStop::Why::Signal:
        outcome.status = 128 + stop.signal;
        break;
      case RunStop::Why::ScriptEnded:
      case RunStop::Why::TerminalLost:
        outcome.status = 1;
        break;
    }
  }
  return outcome;
}

namespace {

std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string runSummary(const Tally& tally) {
  const int games = tally.playerWins + tally.computerWins;
  if (games == 0) return "";
  std::string line = "TELVA: ";
  line += counted(games, "game", "games");
  line += ", you won ";
  line += std::to_string(tally.playerWins);
  line += " (";
  line += counted(tally.playerTotal, "point", "points");
  line += "), the computer ";
  line += std::to_string(tally.computerWins);
  line += " (";
  line += counted(tally.computerTotal, "point", "points");
  line += ").";
  return line;
}

}  // namespace telva
