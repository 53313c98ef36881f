// Hands played by two of the game's strategies with no console at all, through the rules alone:
// each one's share of hands won with its 95 % interval, its mean points a hand, and the hands
// played a second.
//
//   telva-sim [--hands N] [--seed S] [--jobs J] [--noise P] A B
//
// A and B are classic, strong, easy, first, random or noisy-classic. Every deal is played twice, once
// with each strategy in the player's seat, which moves first. Hand i is dealt from S and i alone
// (by a generator of the simulator's own, see dealFor), and each strategy starts it afresh from S
// and i: the hands are shared out between J threads, and the figures are the same whatever J.

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rules/classic.hpp"
#include "rules/deck.hpp"
#include "rules/easy.hpp"
#include "rules/first_legal.hpp"
#include "rules/hand_loop.hpp"
#include "rules/random.hpp"
#include "rules/random_player.hpp"
#include "rules/strong.hpp"

namespace {

using namespace telva;

constexpr long kDefaultHands = 100000;
constexpr long kMostHands = 1000000000;
constexpr unsigned long long kMostJobs = 1024;

const char* const kUsage =
    "Usage: telva-sim [--hands N] [--seed S] [--jobs J] [--noise P] A B\n"
    "Plays N hands (100000) dealt from seed S (1) between strategies A and B, each in the\n"
    "first seat for half of them, on J threads (the cores it may use). A and B are classic,\n"
    "strong, easy, first (the first card the rules accept), random (a random one) or\n"
    "noisy-classic (classic, but a random card with probability P, 0.3 unless given).\n";

struct Args {
  long hands = kDefaultHands;
  std::uint64_t seed = 1;
  unsigned jobs = 0;  // 0: the cores this process may run on
  double noise = 0.3;
  std::vector<std::string> names;
};

bool wholeNumber(const std::string& text, unsigned long long most, unsigned long long& out) {
  if (text.empty() || text.size() > 19) return false;
  unsigned long long v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + static_cast<unsigned long long>(ch - '0');
  }
  if (v > most) return false;
  out = v;
  return true;
}

// The error for bad arguments, or none.
std::optional<std::string> parse(const std::vector<std::string>& argv, Args& args, bool& help) {
  for (std::size_t i = 0; i < argv.size(); ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      help = true;
      return std::nullopt;
    }
    if (a.rfind("--", 0) != 0) {
      args.names.push_back(a);
      continue;
    }
    std::optional<std::string> value;
    if (auto eq = a.find('='); eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
    } else if (i + 1 < argv.size()) {
      value = argv[++i];
    }
    unsigned long long v = 0;
    if (a == "--hands") {
      if (!value || !wholeNumber(*value, kMostHands, v) || v == 0)
        return "telva-sim: --hands needs a whole number from 1 to 1000000000";
      args.hands = static_cast<long>(v);
    } else if (a == "--seed") {
      if (!value || !wholeNumber(*value, UINT64_MAX, v))
        return "telva-sim: --seed needs a whole number from 0 up";
      args.seed = v;
    } else if (a == "--jobs") {
      if (!value || !wholeNumber(*value, kMostJobs, v) || v == 0)
        return "telva-sim: --jobs needs a whole number from 1 to 1024";
      args.jobs = static_cast<unsigned>(v);
    } else if (a == "--noise") {
      char* end = nullptr;
      const double p = value && !value->empty() ? std::strtod(value->c_str(), &end) : -1;
      if (!value || value->empty() || *end != '\0' || !(p >= 0 && p <= 1))
        return "telva-sim: --noise needs a number from 0 to 1";
      args.noise = p;
    } else {
      return "telva-sim: unknown option " + a + " (try --help)";
    }
  }
  if (args.names.size() != 2) return "telva-sim: give two strategies, for example: classic strong";
  return std::nullopt;
}

// A strategy of that name, made afresh for each hand from a seed; none for an unknown name.
using Strategy = std::function<std::unique_ptr<Player>(std::uint64_t seed)>;
std::optional<Strategy> strategyNamed(const std::string& name, double noise) {
  if (name == "classic") return [](std::uint64_t) { return std::make_unique<ClassicStrategy>(); };
  if (name == "first") return [](std::uint64_t) { return std::make_unique<FirstLegalStrategy>(); };
  if (name == "easy")
    return [](std::uint64_t seed) { return std::make_unique<EasyStrategy>(seed); };
  if (name == "strong")
    return [](std::uint64_t seed) { return std::make_unique<StrongStrategy>(seed); };
  if (name == "random")
    return [](std::uint64_t seed) { return std::make_unique<RandomStrategy>(seed); };
  if (name == "noisy-classic")
    return [noise](std::uint64_t seed) {
      return std::make_unique<NoisyStrategy>(std::make_unique<ClassicStrategy>(), noise, seed);
    };
  return std::nullopt;
}

// A seed of its own for each (run seed, number, role): one step of SplitMix64 each.
std::uint64_t seedFor(std::uint64_t seed, std::uint64_t number, std::uint64_t role) {
  std::uint64_t state = seed;
  state = splitMix(state) ^ number;
  state = splitMix(state) ^ role;
  return splitMix(state);
}

// A deal of its own for deal number `deal`: the deck shuffled as the game shuffles it (each slot
// exchanged with one drawn from the whole deck) but from SplitMix64, then dealt by the game's rule.
// The game's generator (a Mersenne Twister seeded afresh, and its title's shuffle first) took a
// third of a classic hand's instructions; the figures here are statistics over many deals, not
// replays of the game's.
void dealFor(std::uint64_t seed, std::uint64_t deal, Table& table) {
  std::uint64_t state = seedFor(seed, deal, 0);
  buildDeck(table.deck);
  for (int a = 1; a <= kDeckSize; ++a)
    std::swap(table.deck[a], table.deck[1 + below(state, kDeckSize)]);
  startHand(table);
}

struct Tally {
  long won = 0;
  long points = 0;
};

struct Totals {
  Tally side[2];  // A, B
  long unfinished = 0;
};

// Hand `h` of the run: deal h / 2, with A in the first seat for even h.
void playOne(const Args& args, const Strategy strategies[2], long h, Totals& totals) {
  const bool aFirst = h % 2 == 0;
  const auto deal = static_cast<std::uint64_t>(h / 2);
  Table table;
  dealFor(args.seed, deal, table);
  // Two strong players think with different made-up tables.
  const std::unique_ptr<Player> a =
      strategies[0](seedFor(args.seed, static_cast<std::uint64_t>(h), 1));
  const std::unique_ptr<Player> b =
      strategies[1](seedFor(args.seed, static_cast<std::uint64_t>(h), 2));
  const HandResult r = aFirst ? playHand(table, *a, *b) : playHand(table, *b, *a);
  if (!r.finished) {
    ++totals.unfinished;
    return;
  }
  const bool aWon = (r.winner == Side::Player) == aFirst;
  Tally& winner = totals.side[aWon ? 0 : 1];
  ++winner.won;
  winner.points += r.points;
}

// The cores this process may run on (its affinity, as taskset sets it).
unsigned usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

// Every hand, taken by the threads a block at a time; the sums do not depend on who played what.
Totals playAll(const Args& args, const Strategy strategies[2], unsigned jobs) {
  constexpr long kBlock = 16;
  std::atomic<long> next{0};
  std::vector<Totals> each(jobs);
  auto work = [&](Totals& mine) {
    for (long from; (from = next.fetch_add(kBlock)) < args.hands;)
      for (long h = from; h < std::min(from + kBlock, args.hands); ++h)
        playOne(args, strategies, h, mine);
  };
  std::vector<std::thread> threads;
  for (unsigned j = 1; j < jobs; ++j) threads.emplace_back(work, std::ref(each[j]));
  work(each[0]);
  for (std::thread& t : threads) t.join();
  Totals all;
  for (const Totals& t : each) {
    for (int s = 0; s < 2; ++s) {
      all.side[s].won += t.side[s].won;
      all.side[s].points += t.side[s].points;
    }
    all.unfinished += t.unfinished;
  }
  return all;
}

// Wilson's interval for a share of hands, at 95 %.
void interval(long won, long hands, double& low, double& high) {
  const double z = 1.96;
  const double n = static_cast<double>(hands);
  const double p = static_cast<double>(won) / n;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  low = centre - half;
  high = centre + half;
}

void report(const std::string& name, const Tally& t, long hands) {
  double low = 0;
  double high = 0;
  interval(t.won, hands, low, high);
  // The counts at the end pin a run exactly (the strong player's signature test reads them).
  std::printf("%-13s %5.1f %% won (%.1f-%.1f), %.2f points a hand: %ld hands, %ld points\n",
              name.c_str(), 100.0 * static_cast<double>(t.won) / static_cast<double>(hands),
              100 * low, 100 * high, static_cast<double>(t.points) / static_cast<double>(hands),
              t.won, t.points);
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  bool help = false;
  if (auto error = parse(std::vector<std::string>(argv + 1, argv + argc), args, help)) {
    std::cerr << *error << '\n';
    return 2;
  }
  if (help) {
    std::cout << kUsage;
    return 0;
  }
  Strategy strategies[2];
  for (int i = 0; i < 2; ++i) {
    std::optional<Strategy> named = strategyNamed(args.names[i], args.noise);
    if (!named) {
      std::cerr << "telva-sim: no strategy called " << args.names[i]
                << " (classic, strong, easy, first, random or noisy-classic)\n";
      return 2;
    }
    strategies[i] = *named;
  }
  const unsigned jobs = args.jobs > 0 ? args.jobs : usableCores();

  const auto start = std::chrono::steady_clock::now();
  const Totals totals = playAll(args, strategies, jobs);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  report(args.names[0], totals.side[0], args.hands);
  report(args.names[1], totals.side[1], args.hands);
  std::printf("%ld hands in %.2f s on %u thread%s: %.0f hands per second\n", args.hands, seconds,
              jobs, jobs == 1 ? "" : "s",
              static_cast<double>(args.hands) / (seconds > 0 ? seconds : 1e-9));
  // The deck comes round in the order it was dealt in, so two fixed ways of playing can go round
  // with it for good; such a hand is cut at 100,000 turns and counts for neither side.
  if (totals.unfinished > 0)
    std::printf("%ld hands went on past 100000 turns, won by neither\n", totals.unfinished);
  return 0;
}
