#include "game/run.hpp"

#include <cmath>
#include <new>
#include <optional>
#include <stdexcept>

#include "console/faults.hpp"
#include "game/computers.hpp"
#include "game/endings.hpp"
#include "game/setup.hpp"
#include "game/turn_loop.hpp"
#include "screen/title_help.hpp"

namespace telva {

namespace {

// Start-up and the round of games until the player leaves. The strong computer's thinking takes
// the run's seed too, so that a run without --seed thinks differently as well as dealing
// differently, and a seeded run replays move for move.
// The game just played as the tally shows it: its winner and points, or none when it was left.
std::optional<HandScore> lastGame(const Tally& before, const Tally& after) {
  if (after.playerWins > before.playerWins)
    return HandScore{Side::Player, after.playerTotal - before.playerTotal};
  if (after.computerWins > before.computerWins)
    return HandScore{Side::Computer, after.computerTotal - before.computerTotal};
  return std::nullopt;
}

// One game from its deal, told to the record as soon as it is scored (before "Play again?"), or
// as cut short when it ends without a score, whatever cut it.
GameEnd playRecorded(Context& ctx, Tally& tally, Player& computer, ComputerPlay against,
                     RecordKeeper* record) {
  const Tally before = tally;
  bool told = false;
  const auto scored = [&] {
    told = true;
    if (const std::optional<HandScore> score = lastGame(before, tally))
      record->gameEnded(against, *score);
  };
  GameEnd end = GameEnd::Leave;
  try {
    setUpGame(ctx, tally);
    end =
        record != nullptr ? playGame(ctx, tally, computer, scored) : playGame(ctx, tally, computer);
  } catch (...) {
    // Scored and then cut (at the results, say): a game finished all the same.
    if (record != nullptr && !told) {
      if (const std::optional<HandScore> score = lastGame(before, tally)) {
        record->gameEnded(against, *score);
      } else {
        record->gameCut(against);
      }
    }
    throw;
  }
  if (record != nullptr && !told) record->gameCut(against);
  return end;
}

RunOutcome playRun(Context& ctx, Tally& tally, RunComputer& computer, const Options& options,
                   RecordKeeper* record) {
  ctx.state.settings.fastStart = options.fastStart;
  // main settles auto by the terminal; a run without one (tests) draws no marks unless asked.
  ctx.state.settings.marks = options.marks == MarksMode::On;
  ctx.con.setPace(options.pace);
  // Without a seed, the time of day to the microsecond, so every run deals differently.
  const std::uint64_t seed =
      options.seed ? *options.seed
                   : static_cast<std::uint64_t>(std::llround(ctx.con.secondsClock() * 1e6));
  ctx.state.random.seed(seed);
  computer.seed(seed);
  ctx.con.clearScreen();
  titleScreen(ctx);
  for (;;) {
    if (playRecorded(ctx, tally, computer.player(), options.computer, record) == GameEnd::Leave)
      return closeProgram(ctx.con);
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
  // strong computer's thinking is bounded by the back end's clock, but for a run dealt from
  // --seed: that one replays move for move, whatever the machine's load.
  RunComputer computer(options.computer, options.seed ? ThinkingClock{} : ThinkingClock{[&con] {
    return con.steadySeconds();
  }});
  Context ctx{state, con};
  RunOutcome outcome;
  try {
    try {
      outcome = playRun(ctx, state.tally, computer, options, record);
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
