// Hands played through the scripted console by the test bot, with no pauses (pace 0): how many a
// second, a signature of a seeded run that changes whenever the computer's play (or the deal, or
// the scoring) does, and the keys of one seeded hand for replaying it in a real terminal.
//
//   bench_hands [--hands N] [--seed S] [--rounds R]
//                                          hands per second over a run of N hands (20,000),
//                                          the best of R runs (3)
//   bench_hands --signature [N]            wins and totals of N hands from seed 1 (1,000)
//   bench_hands --keys S                   the bot's keys for the first hand dealt from seed S,
//                                          and the frames that hand showed

#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"
#include "game/run.hpp"
#include "support/bot.hpp"
#include "support/input_print.hpp"

namespace {

using namespace telva;

// Counts the frames that differ from the one before, as the terminal sends only those.
class FrameCounter : public Backend {
 public:
  explicit FrameCounter(ScriptedBackend& inner) : inner_(inner) {}
  void present(const Screen& screen) override {
    if (!(screen == last_)) {
      ++changed_;
      last_ = screen;
    }
    inner_.present(screen);
  }
  std::optional<Input> takeInput() override { return inner_.takeInput(); }
  void sleep(double seconds, bool stopOnKey, double requested) override {
    inner_.sleep(seconds, stopOnKey, requested);
  }
  void waitForInput() override { inner_.waitForInput(); }
  void tone(int freqHz, int ticks) override { inner_.tone(freqHz, ticks); }
  double secondsSinceMidnight() override { return inner_.secondsSinceMidnight(); }
  long changedFrames() const { return changed_; }

 private:
  ScriptedBackend& inner_;
  Screen last_;
  long changed_ = 0;
};

Options quickRun(std::uint64_t seed) {
  Options o;
  o.seed = seed;
  o.fastStart = true;
  o.pace = 0;
  return o;
}

struct RunFigures {
  GameState state;
  long keys = 0;
  double seconds = 0;
  bool closed = false;
};

RunFigures playHands(int hands, std::uint64_t seed) {
  ScriptedBackend backend;
  backend.keepFrames(false);
  backend.keepLog(false);
  Console con(backend);
  RunFigures f;
  testing::Bot bot(backend, f.state, hands);
  bot.attach();
  const Options options = quickRun(seed);
  const auto start = std::chrono::steady_clock::now();
  const RunOutcome out = runProgram(con, f.state, options);
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.keys = bot.keysPressed();
  f.closed = out.kind == RunOutcome::Kind::Closed && bot.handsFinished() == hands;
  return f;
}

int printKeys(std::uint64_t seed) {
  ScriptedBackend backend;
  backend.keepFrames(false);
  FrameCounter counter(backend);
  Console con(counter);
  GameState state;
  testing::Bot bot(backend, state, 1);
  std::vector<Input> keys;
  long framesAtFirstKey = -1;
  long framesAtHandEnd = -1;
  backend.whenIdle([&]() -> std::optional<Input> {
    if (framesAtFirstKey < 0) framesAtFirstKey = counter.changedFrames();
    if (backend.shown().rowText(22).rfind("Play again?", 0) == 0)
      framesAtHandEnd = counter.changedFrames();
    std::optional<Input> k = bot.nextKey();
    if (k) keys.push_back(*k);
    return k;
  });
  const Options options = quickRun(seed);
  const RunOutcome out = runProgram(con, state, options);
  if (out.kind != RunOutcome::Kind::Closed || framesAtHandEnd < 0) {
    std::cerr << "bench_hands: the hand did not end at \"Play again?\"\n";
    return 1;
  }
  // Frames from the first prompt's screen on up to "Play again?": what the hand's keys made.
  std::cout << "frames " << framesAtHandEnd - framesAtFirstKey << "\n";
  for (const Input& k : keys) std::cout << "key " << keyName(k) << "\n";
  return 0;
}

int printSignature(int hands) {
  const RunFigures f = playHands(hands, 1);
  if (!f.closed) {
    std::cerr << "bench_hands: the run did not close after " << hands << " hands\n";
    return 1;
  }
  std::cout << "bot signature, " << hands << " hands from seed 1: player wins "
            << f.state.tally.playerWins << ", computer wins " << f.state.tally.computerWins
            << ", player total " << f.state.tally.playerTotal << ", computer total "
            << f.state.tally.computerTotal << ", keys " << f.keys << "\n";
  return 0;
}

int printSpeed(int hands, std::uint64_t seed, int rounds) {
  // The best of a few rounds: other work on the machine only ever slows a round down.
  RunFigures best;
  for (int round = 0; round < rounds; ++round) {
    RunFigures f = playHands(hands, seed);
    if (!f.closed) {
      std::cerr << "bench_hands: the run did not close after " << hands << " hands\n";
      return 1;
    }
    if (round == 0 || f.seconds < best.seconds) best = f;
  }
  std::cout << "hands per second (scripted console, pace 0, one thread): "
            << static_cast<long>(hands / best.seconds) << " (best of " << rounds << " runs of "
            << hands << " hands, " << best.keys << " keys, in " << best.seconds << " s)\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 1 && args[0] == "--signature")
      return printSignature(args.size() >= 2 ? std::stoi(args[1]) : 1000);
    if (args.size() == 2 && args[0] == "--keys") return printKeys(std::stoull(args[1]));
    int hands = 20000;
    int rounds = 3;
    std::uint64_t seed = 1;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
      if (args[i] == "--hands") {
        hands = std::stoi(args[i + 1]);
      } else if (args[i] == "--seed") {
        seed = std::stoull(args[i + 1]);
      } else if (args[i] == "--rounds") {
        rounds = std::stoi(args[i + 1]);
      } else {
        throw std::invalid_argument(args[i]);
      }
    }
    if (args.size() % 2 != 0 || hands <= 0 || rounds <= 0) throw std::invalid_argument("arguments");
    return printSpeed(hands, seed, rounds);
  } catch (const std::exception&) {
    std::cerr << "usage: bench_hands [--hands N] [--seed S] [--rounds R] | --signature [N] | "
                 "--keys S\n";
    return 2;
  }
}
