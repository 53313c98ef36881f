// Hands played by two of the game's strategies with no console at all, through the rules alone:
// each one's share of hands won with its 95 % interval, its mean points a hand, and the hands
// played a second.
//
//   telva-sim [--hands N] [--seed S] [--jobs J] [--noise P] [--run R] [--shard K/M] [--json] A B
//   telva-sim --merge FILE...
//
// A and B are classic, strong, strong-fixed, easy, first, random, human or noisy-classic. Every
// deal is played twice, once with each strategy in the player's seat, which moves first. The
// hands are played in runs of R (1): each strategy is made afresh for a run, from S and the run's
// number alone, and keeps what it learns from hand to hand of it, as the game keeps one computer
// for a whole run. Hand i is dealt from S and i alone (by a generator of the simulator's own, see
// dealFor). So the runs are shared out between J threads, or M machines (--shard K/M plays the
// K-th of M shares of the runs), and the figures are the same whatever J and M: --json prints a
// shard's counts as one line, and --merge adds up such lines into the figures of the whole.

#include <sched.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

#include "sim_seeds.hpp"

namespace {

using namespace telva;

constexpr long kDefaultHands = 100000;
constexpr long kMostHands = 1000000000;
constexpr unsigned long long kMostJobs = 1024;
constexpr unsigned long long kMostShards = 1000000;

const char* const kUsage =
    "Usage: telva-sim [--hands N] [--seed S] [--jobs J] [--noise P] [--run R]\n"
    "                 [--shard K/M] [--json] A B\n"
    "       telva-sim --merge FILE...\n"
    "Plays N hands (100000) dealt from seed S (1) between strategies A and B, each in the\n"
    "first seat for half of them, on J threads (the cores it may use). A and B are classic,\n"
    "strong, strong-fixed (strong, learning nothing of its opponent over a run), easy, first\n"
    "(the first card the rules accept), random (a random one), human (people's habits, see\n"
    "rules/random_player.hpp) or noisy-classic (classic, but a random card with probability\n"
    "P, 0.3 unless given).\n"
    "Each strategy plays runs of R hands (1), learning from one hand to the next as the game's\n"
    "computer does over a run. --shard K/M plays only the K-th of M equal shares of the runs;\n"
    "--json prints the counts as one line of JSON, and --merge adds up the lines of every\n"
    "share (in any files, - for standard input) into the figures of the whole.\n";

struct Args {
  long hands = kDefaultHands;
  std::uint64_t seed = 1;
  unsigned jobs = 0;  // 0: the cores this process may run on
  double noise = 0.3;
  long run = 1;  // hands a strategy plays before it is made afresh
  long shard = 1;
  long shards = 1;
  bool json = false;
  bool merge = false;
  std::vector<std::string> names;  // the strategies, or with --merge the files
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
    if (a == "--json" || a == "--merge") {
      (a == "--json" ? args.json : args.merge) = true;
      continue;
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
    } else if (a == "--run") {
      if (!value || !wholeNumber(*value, kMostHands, v) || v == 0)
        return "telva-sim: --run needs a whole number of hands from 1 to 1000000000";
      args.run = static_cast<long>(v);
    } else if (a == "--shard") {
      const std::size_t slash = value ? value->find('/') : std::string::npos;
      unsigned long long k = 0;
      unsigned long long m = 0;
      if (slash == std::string::npos || !wholeNumber(value->substr(0, slash), kMostShards, k) ||
          !wholeNumber(value->substr(slash + 1), kMostShards, m) || k == 0 || k > m)
        return "telva-sim: --shard needs K/M, share K of M, 1 <= K <= M <= 1000000";
      args.shard = static_cast<long>(k);
      args.shards = static_cast<long>(m);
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
  if (args.merge) {
    if (args.names.empty()) return "telva-sim: --merge needs the files of the shards' lines";
    if (args.json || args.shards > 1) return "telva-sim: --merge takes no --json or --shard";
    return std::nullopt;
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
  if (name == "strong-fixed")
    return [](std::uint64_t seed) {
      StrongSettings fixed;
      fixed.belief.learn = false;
      return std::make_unique<StrongStrategy>(seed, fixed);
    };
  if (name == "human")
    return [](std::uint64_t seed) { return std::make_unique<HumanLikeStrategy>(seed); };
  if (name == "random")
    return [](std::uint64_t seed) { return std::make_unique<RandomStrategy>(seed); };
  if (name == "noisy-classic")
    return [noise](std::uint64_t seed) {
      return std::make_unique<NoisyStrategy>(std::make_unique<ClassicStrategy>(), noise, seed);
    };
  return std::nullopt;
}

// A deal of its own for deal number `deal`: the deck shuffled as the game shuffles it (each slot
// exchanged with one drawn from the whole deck) but from SplitMix64, whose every step gives two
// slots (one from its high 32 bits, one from its low), then dealt by the game's rule. The game's
// generator (a Mersenne Twister seeded afresh, and its title's shuffle first) took a third of a
// classic hand's instructions; the figures here are statistics over many deals, not replays of
// the game's.
void dealFor(std::uint64_t seed, std::uint64_t deal, Table& table) {
  static_assert(kDeckSize % 2 == 0);
  // A slot of the deck from 32 random bits, as below() takes them.
  const auto slotOf = [](std::uint64_t bits) {
    return 1 + static_cast<int>((bits * kDeckSize) >> 32);
  };
  std::uint64_t state = seedFor(seed, deal, 0);
  buildDeck(table.deck);
  for (int a = 1; a <= kDeckSize; a += 2) {
    const std::uint64_t r = splitMix(state);
    std::swap(table.deck[a], table.deck[slotOf(r >> 32)]);
    std::swap(table.deck[a + 1], table.deck[slotOf(r & 0xffffffffU)]);
  }
  startHand(table);
}

struct Tally {
  long won = 0;
  long points = 0;
};

struct Totals {
  Tally side[2];  // A, B
  long unfinished = 0;
  long played = 0;
};

// Hand `h` of the run: deal h / 2, with A in the first seat for even h.
void playOne(const Args& args, Player& a, Player& b, long h, Totals& totals) {
  const bool aFirst = h % 2 == 0;
  const auto deal = static_cast<std::uint64_t>(h / 2);
  Table table;
  dealFor(args.seed, deal, table);
  ++totals.played;
  HandState hand(table);
  const HandResult r = playHand(hand, aFirst ? HandSeats{a, b} : HandSeats{b, a});
  if (!r.finished) {
    ++totals.unfinished;
    return;
  }
  const bool aWon = (r.winner == Side::Player) == aFirst;
  Tally& winner = totals.side[aWon ? 0 : 1];
  ++winner.won;
  winner.points += r.points;
}

// Run `r`: its hands, by players made for it alone (two strong players think with different
// made-up tables).
void playRunOf(const Args& args, const Strategy strategies[2], long r, Totals& totals) {
  const auto number = static_cast<std::uint64_t>(r);
  const std::unique_ptr<Player> a = strategies[0](seedFor(args.seed, number, 1));
  const std::unique_ptr<Player> b = strategies[1](seedFor(args.seed, number, 2));
  for (long h = r * args.run; h < std::min((r + 1) * args.run, args.hands); ++h)
    playOne(args, *a, *b, h, totals);
}

// The runs of this shard: the K-th of M shares, as equal as whole runs allow.
std::pair<long, long> shardRuns(const Args& args) {
  const long runs = (args.hands + args.run - 1) / args.run;
  const auto at = [&](long k) {
    return static_cast<long>(static_cast<long double>(runs) * k / args.shards);
  };
  return {at(args.shard - 1), at(args.shard)};
}

// The cores this process may run on (its affinity, as taskset sets it).
unsigned usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

// Every run of the shard, taken by the threads a block at a time; the sums do not depend on who
// played what.
Totals playAll(const Args& args, const Strategy strategies[2], unsigned jobs) {
  const long block = std::max(1L, 16 / args.run);
  // Not a structured binding: clang 14 lets no lambda capture one.
  const std::pair<long, long> runs = shardRuns(args);
  const long last = runs.second;
  std::atomic<long> next{runs.first};
  std::vector<Totals> each(jobs);
  auto work = [&](Totals& mine) {
    for (long from; (from = next.fetch_add(block)) < last;)
      for (long r = from; r < std::min(from + block, last); ++r)
        playRunOf(args, strategies, r, mine);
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
    all.played += t.played;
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

// One shard's counts as a line of JSON, for --merge.
void printJson(const Args& args, const Totals& t, double seconds) {
  std::printf(
      "{\"telva_sim\":1,\"a\":\"%s\",\"b\":\"%s\",\"seed\":%llu,\"hands\":%ld,\"noise\":%.17g,"
      "\"run\":%ld,\"shard\":\"%ld/%ld\",\"played\":%ld,\"won\":[%ld,%ld],\"points\":[%ld,%ld],"
      "\"unfinished\":%ld,\"seconds\":%.3f}\n",
      args.names[0].c_str(), args.names[1].c_str(), static_cast<unsigned long long>(args.seed),
      args.hands, args.noise, args.run, args.shard, args.shards, t.played, t.side[0].won,
      t.side[1].won, t.side[0].points, t.side[1].points, t.unfinished, seconds);
}

// The text of a field of such a line: a string without its quotes, a list without its brackets,
// or a number; none when the line has no such field.
std::optional<std::string> field(const std::string& line, const std::string& key) {
  const std::string name = "\"" + key + "\":";
  const std::size_t at = line.find(name);
  if (at == std::string::npos) return std::nullopt;
  std::size_t from = at + name.size();
  std::size_t to = 0;
  if (from < line.size() && (line[from] == '"' || line[from] == '[')) {
    to = line.find(line[from] == '"' ? '"' : ']', from + 1);
    ++from;
  } else {
    to = line.find_first_of(",}", from);
  }
  if (to == std::string::npos) return std::nullopt;
  return line.substr(from, to - from);
}

bool count(const std::string& text, long& out) {
  unsigned long long v = 0;
  if (!wholeNumber(text, LONG_MAX, v)) return false;
  out = static_cast<long>(v);
  return true;
}

bool pairOf(const std::optional<std::string>& text, long& a, long& b) {
  const std::size_t comma = text ? text->find(',') : std::string::npos;
  return comma != std::string::npos && count(text->substr(0, comma), a) &&
         count(text->substr(comma + 1), b);
}

// --merge: the shards' lines added up, after checking they are the shares of one match, each
// once and none missing; 1 and one line on standard error when they are not.
int mergeShards(const std::vector<std::string>& files) {
  std::string match;  // every field that names the match, as the first line had them
  std::vector<bool> have;
  Totals all;
  long hands = 0;
  std::string a;
  std::string b;
  const auto fail = [](const std::string& why) {
    std::cerr << "telva-sim: --merge: " << why << '\n';
    return 1;
  };
  for (const std::string& file : files) {
    std::ifstream opened;
    if (file != "-") {
      opened.open(file);
      if (!opened) return fail("cannot read " + file);
    }
    std::istream& in = file == "-" ? std::cin : opened;
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      std::string names;
      for (const char* key : {"telva_sim", "a", "b", "seed", "hands", "noise", "run"}) {
        const std::optional<std::string> v = field(line, key);
        if (!v) return fail("a line of " + file + " is no telva-sim --json line");
        names += *v + "|";
      }
      long k = 0;
      long m = 0;
      const std::optional<std::string> shard = field(line, "shard");
      const std::size_t slash = shard ? shard->find('/') : std::string::npos;
      if (slash == std::string::npos || !count(shard->substr(0, slash), k) ||
          !count(shard->substr(slash + 1), m) || k < 1 || k > m)
        return fail("a line of " + file + " names no shard");
      names += std::to_string(m);
      if (match.empty()) {
        match = names;
        have.assign(static_cast<std::size_t>(m), false);
        count(*field(line, "hands"), hands);
        a = *field(line, "a");
        b = *field(line, "b");
      } else if (names != match) {
        return fail("the lines are not all shares of the same match");
      }
      if (have[static_cast<std::size_t>(k - 1)])
        return fail("shard " + std::to_string(k) + "/" + std::to_string(m) + " is there twice");
      have[static_cast<std::size_t>(k - 1)] = true;
      Totals t;
      const std::optional<std::string> played = field(line, "played");
      const std::optional<std::string> unfinished = field(line, "unfinished");
      if (!played || !count(*played, t.played) || !unfinished || !count(*unfinished, t.unfinished) ||
          !pairOf(field(line, "won"), t.side[0].won, t.side[1].won) ||
          !pairOf(field(line, "points"), t.side[0].points, t.side[1].points))
        return fail("a line of " + file + " has no counts");
      for (int s = 0; s < 2; ++s) {
        all.side[s].won += t.side[s].won;
        all.side[s].points += t.side[s].points;
      }
      all.played += t.played;
      all.unfinished += t.unfinished;
    }
  }
  if (match.empty()) return fail("no lines to merge");
  for (std::size_t k = 0; k < have.size(); ++k)
    if (!have[k])
      return fail("shard " + std::to_string(k + 1) + "/" + std::to_string(have.size()) +
                  " is missing");
  if (all.played != hands) return fail("the shards do not add up to the match's hands");
  report(a, all.side[0], all.played);
  report(b, all.side[1], all.played);
  std::printf("%ld hands from %zu shard%s\n", all.played, have.size(), have.size() == 1 ? "" : "s");
  if (all.unfinished > 0)
    std::printf("%ld hands went on past 100000 turns, won by neither\n", all.unfinished);
  return 0;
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
  if (args.merge) return mergeShards(args.names);
  Strategy strategies[2];
  for (int i = 0; i < 2; ++i) {
    std::optional<Strategy> named = strategyNamed(args.names[i], args.noise);
    if (!named) {
      std::cerr << "telva-sim: no strategy called " << args.names[i]
                << " (classic, strong, strong-fixed, easy, first, random, human or noisy-classic)\n";
      return 2;
    }
    strategies[i] = *named;
  }
  const unsigned jobs = args.jobs > 0 ? args.jobs : usableCores();

  const auto start = std::chrono::steady_clock::now();
  const Totals totals = playAll(args, strategies, jobs);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (args.json) {
    printJson(args, totals, seconds);
    return 0;
  }
  const long played = std::max(1L, totals.played);
  report(args.names[0], totals.side[0], played);
  report(args.names[1], totals.side[1], played);
  std::printf("%ld hands in %.2f s on %u thread%s: %.0f hands per second\n", totals.played,
              seconds, jobs, jobs == 1 ? "" : "s",
              static_cast<double>(totals.played) / (seconds > 0 ? seconds : 1e-9));
  // The deck comes round in the order it was dealt in, so two fixed ways of playing can go round
  // with it for good; such a hand is cut at 100,000 turns and counts for neither side.
  if (totals.unfinished > 0)
    std::printf("%ld hands went on past 100000 turns, won by neither\n", totals.unfinished);
  return 0;
}
