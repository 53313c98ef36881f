// The soak run: one long run of the game through the scripted console, the bot playing hand after
// hand (with stray keys now and then) against the computer. Every key is checked as the fuzzer
// checks it, every hand's result against the totals, and the resident memory is sampled as the
// hands go by. Prints the run's totals and the memory figures; fails on any broken check, and
// with --check-memory also when the memory grows after the warm-up.
//
//   telva_soak [--hands N] [--mischief P] [--seed N] [--samples K] [--check-memory KB]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "console/faults.hpp"
#include "console/scripted_backend.hpp"
#include "fuzz/invariants.hpp"
#include "game/run.hpp"
#include "support/bot.hpp"

namespace {

struct SoakSettings {
  int hands = 100000;
  double mischief = 0.05;
  std::uint64_t seed = 1;
  int samples = 10;
  std::optional<long> allowedGrowthKb;  // with --check-memory
};

// Reads the status file word by word until the VmRSS label; the number after it is in kB. Where
// the file or the label is missing the loop runs out and the result is -1.
long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return -1;
}

struct Sample {
  int hands;
  long kb;
};

// Takes the arguments in pairs of flag and value. A complete list leaves argc odd, the program
// name plus the pairs, so a flag without its value is turned down at the end. A value that is no
// number makes the conversion throw, which main answers with the same usage text. A flag given
// twice keeps its last value.
bool parse(int argc, char** argv, SoakSettings& s) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const std::string v = argv[i + 1];
    if (a == "--hands") {
      s.hands = std::stoi(v);
    } else if (a == "--mischief") {
      s.mischief = std::stod(v);
    } else if (a == "--seed") {
      s.seed = std::stoull(v);
    } else if (a == "--samples") {
      s.samples = std::stoi(v);
    } else if (a == "--check-memory") {
      s.allowedGrowthKb = std::stol(v);
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && s.hands > 0 && s.samples > 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace telva;
  SoakSettings settings;
  try {
    if (!parse(argc, argv, settings)) throw std::invalid_argument("bad arguments");
  } catch (const std::exception&) {
    std::cerr << "usage: telva_soak [--hands N] [--mischief P] [--seed N] [--samples K] "
                 "[--check-memory KB]\n";
    return 2;
  }

  ScriptedBackend backend;
  // Frames and log entries kept for a long run would pile up with the keys and hide the game's own
  // memory use in the samples.
  backend.keepFrames(false);
  backend.keepLog(false);
  Console con(backend);
  GameState state;
  // The bot gets a seed of its own, one above the game's, so that the two do not start from the
  // same number.
  testing::Bot bot(backend, state, settings.hands, settings.mischief, settings.seed + 1);

  std::string problem;
  long keys = 0;
  std::int64_t scored[2] = {0, 0};  // player, computer: the hands' scores as each hand ended
  int lastWins[2] = {0, 0};
  std::vector<Sample> samples;
  // Hands between two samples, at least 1 because it is used as a divisor below: 5 hands and 10
  // samples would give 0. The division rounds down, so 25 hands and 10 samples give a sample every
  // 2 hands and one more at hand 25.
  const int every = std::max(1, settings.hands / settings.samples);

  // Keeps the reason in problem before throwing, since the RunStop carries only a fixed text and
  // the report at the end prints problem. The hand named is the one in progress, one more than the
  // wins so far.
  auto stop = [&](const std::string& what) {
    problem = what + " (hand " +
              std::to_string(state.tally.playerWins + state.tally.computerWins + 1) + ")";
    throw RunStop{RunStop::Why::ScriptEnded, 0, "soak check failed"};
  };
  backend.onInputTaken([&](const Input&) {
    ++keys;
    if (std::string p = fuzz::checkAfterKey(state, con.screen()); !p.empty()) stop(p);
  });
  // Asked for a key when the script has none left. The checks and the booking come before the
  // bot's answer, while the tally still holds the score of the hand that just ended.
  backend.whenIdle([&]() -> std::optional<Input> {
    const Screen& shown = backend.shown();
    if (fuzz::atTurnPrompt(shown)) {
      if (std::string p = fuzz::checkAtTurnPrompt(state, shown); !p.empty()) stop(p);
    }
    if (shown.rowText(22).rfind("Play again?", 0) == 0) {
      const int wins[2] = {state.tally.playerWins, state.tally.computerWins};
      // Means something only once the next check has passed: with exactly one more win, it is the
      // player's if his count rose and otherwise the computer's. From 3 and 1 to 3 and 2 gives 1,
      // the computer.
      const int winner = wins[0] > lastWins[0] ? 0 : 1;
      if (wins[0] + wins[1] != lastWins[0] + lastWins[1] + 1)
        stop("a hand ended without exactly one more win");
      if (state.tally.handScore < 0) stop("a hand scored " + std::to_string(state.tally.handScore));
      scored[winner] += state.tally.handScore;
      // A second look at the same prompt would find no new win and stop the run, so the prompt has
      // to go away with the bot's first answer.
      lastWins[0] = wins[0];
      lastWins[1] = wins[1];
      const int done = wins[0] + wins[1];
      if (done % every == 0 || done == settings.hands) samples.push_back({done, residentKb()});
    }
    return bot.nextKey();
  });

  Options options;
  options.seed = settings.seed;
  const auto start = std::chrono::steady_clock::now();
  const RunOutcome out = runProgram(con, state, options);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const int hands = state.tally.playerWins + state.tally.computerWins;
  // A check broken during the run keeps its own message; the checks here would only report what
  // followed from it.
  if (problem.empty()) {
    if (out.kind != RunOutcome::Kind::Closed || out.status != 0) {
      problem = "the run did not close normally: " + out.message;
    } else if (bot.handsFinished() != settings.hands || hands != settings.hands) {
      problem = "the bot finished " + std::to_string(bot.handsFinished()) + " hands, the game " +
                std::to_string(hands) + ", of " + std::to_string(settings.hands);
    } else if (scored[0] != state.tally.playerTotal || scored[1] != state.tally.computerTotal) {
      // The sums were added up here hand by hand, apart from the game's own totals, so a score
      // booked twice, lost or given to the wrong side shows.
      problem = "the totals are not the sum of the hands' scores";
    } else if (state.tally.gameNumber != hands) {
      problem = "gameNumber is " + std::to_string(state.tally.gameNumber) + " after " +
                std::to_string(hands) + " games";
    }
  }

  std::cout << "soak: " << hands << " hands in one run (seed " << settings.seed << ", mischief "
            << settings.mischief << "), " << keys << " keys, " << seconds << " s\n"
            << "  wins: player " << state.tally.playerWins << ", computer "
            << state.tally.computerWins << "; totals: player " << state.tally.playerTotal
            << ", computer " << state.tally.computerTotal << "; gameNumber now "
            << state.tally.gameNumber << "\n  resident memory (VmRSS kB) by hands played:";
  for (const Sample& s : samples) std::cout << " " << s.hands << ":" << s.kb;
  std::cout << "\n";
  if (samples.size() >= 2) {
    // The first sample is the warm-up; from there on the memory should stay where it is.
    long low = samples[0].kb, high = samples[0].kb;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      low = std::min(low, samples[i].kb);
      high = std::max(high, samples[i].kb);
    }
    const long growth = samples.back().kb - samples.front().kb;
    std::cout << "  after the warm-up: lowest " << low << " kB, highest " << high
              << " kB, last minus first " << growth << " kB\n";
    // Judges the highest sample against the first, not the last as printed above. Samples of 5000,
    // 5600 and 5100 kB print a growth of 100 but count as 600 here, so a peak that fell again
    // still fails.
    if (problem.empty() && settings.allowedGrowthKb &&
        high - samples.front().kb > *settings.allowedGrowthKb)
      problem = "the memory grew by " + std::to_string(high - samples.front().kb) +
                " kB after the warm-up, more than " + std::to_string(*settings.allowedGrowthKb);
  }
  // A broken check ends with status 1 and the screen as last shown, which after a stop is the one
  // it happened on. Status 2 is kept for bad arguments.
  if (!problem.empty()) {
    std::cout << "FAIL: " << problem << "\n  the screen:\n";
    for (int r = 1; r <= kScreenRows; ++r) std::cout << "  |" << backend.shown().rowText(r) << "\n";
    return 1;
  }
  std::cout << "soak: passed\n";
  return 0;
}
