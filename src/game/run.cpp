#include "game/run.hpp"

#include <cmath>
#include <new>
#include <stdexcept>

#include "console/faults.hpp"
#include "game/computers.hpp"
#include "game/endings.hpp"
#include "game/setup.hpp"
#include "game/turn_loop.hpp"
#include "game/computers.hpp"
#include "game/run_saving.hpp"
#include "screen/title_help.hpp"

namespace telva {

namespace {

// Where a game of the run begins: from its deal, or taken up from a saved run in its hand or at
// "Play again?".
enum class Start { Deal, InHand, PlayAgain };

GameEnd playFrom(Start start, GameState& state, Console& con, Player& computer,
                 const Scored& scored, const Keep& keep) {
  if (start == Start::PlayAgain) return askAgainTakenUp(state, con, keep);
  if (start == Start::Deal) setUpGame(state, con);
  return playGame(state, con, computer, scored, keep);
}

// One game, told to the record as soon as it is scored (before its result is shown), or as cut
// short when it ends without a score. A run that is kept is cut by nothing but the player:
// stopped any other way (a hang-up, a signal, a crash) it is taken up again at the next start,
// and its game counted then.
GameEnd playRecorded(Start start, GameState& state, Console& con, Player& computer,
                     ComputerPlay against, RecordKeeper* record, const Keep& keep) {
  if (record == nullptr) return playFrom(start, state, con, computer, {}, keep);
  // A game taken up at "Play again?" was counted when it was scored.
  bool told = start == Start::PlayAgain;
  const auto scored = [&](const HandResult& hand) {
    told = true;
    record->gameEnded(against, hand);
  };
  GameEnd end = GameEnd::Leave;
  try {
    end = playFrom(start, state, con, computer, scored, keep);
  } catch (...) {
    if (!told && !keep) record->gameCut(against);
    throw;
  }
  if (!told) record->gameCut(against);
  return end;
}

// The new run's start: its settings, its seed, the title.
void startRun(GameState& state, Console& con, RunComputer& computer, const Options& options) {
  state.settings.fastStart = options.fastStart;
  // main settles auto by the terminal; a run without one (tests) draws no marks unless asked.
  state.settings.marks = options.marks == MarksMode::On;
  // Without a seed, the time of day to the microsecond, so every run deals differently.
  const std::uint64_t seed =
      options.seed ? *options.seed
                   : static_cast<std::uint64_t>(std::llround(con.secondsClock() * 1e6));
  state.random.seed(seed);
  computer.seed(seed);
  con.clearScreen();
  Context board = boardOf(state, con);
  titleScreen(board, dealTitleCards(state));
}

// Start-up and the round of games until the player leaves. The computer's thinking takes the
// run's seed too (never as it deals), so that a run without --seed thinks differently as well as
// dealing differently, and a seeded run replays move for move. A saved run is taken up where it
// stood instead, its computer as it was.
RunOutcome playRun(GameState& state, Console& con, RunComputer& computer, const Options& options,
                   RecordKeeper* record, const std::optional<SavedRun>& saved,
                   RunKeeping& keeping) {
  con.setPace(options.pace);
  Start start = Start::Deal;
  if (saved) {
    static_cast<RunState&>(state) = saved->run;
    drawTakenUpBoard(state, con, backToRunLine(*saved));
    start = saved->stage == RunStage::PlayAgain ? Start::PlayAgain : Start::InHand;
  } else {
    startRun(state, con, computer, options);
  }
  const ComputerPlay against = saved ? saved->computer : options.computer;
  const Keep keep = !keeping.on() ? Keep{} : [&](RunStage stage) {
    keeping.keep(state, stage, computer);
  };
  for (;; start = Start::Deal) {
    if (playRecorded(start, state, con, computer.player(), against, record, keep) ==
        GameEnd::Leave) {
      keeping.end();
      return closeProgram(con);
    }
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
                      RecordKeeper* record, RunStore* store) {
  // The computer's own random source never deals; playRun seeds it from the run's seed, or it is
  // set back as a saved run left it. Its thinking is bounded by the back end's clock.
  RunStart start = startRun(store, options, record, [&con] { return con.steadySeconds(); });
  RunOutcome outcome;
  try {
    try {
      outcome = playRun(state, con, start.computer, options, record, start.taken, start.keeping);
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
