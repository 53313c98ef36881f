// Hands played by two of the game's strategies with no console at all, through the rules alone:
// each one's share of hands won with its 95 % interval, its mean points a hand, and the hands
// played a second.
//
//   telva-sim [--hands N] [--seed S] A B
//
// A and B are classic, strong or first. Every deal is played twice, once with each strategy in the
// player's seat, which moves first; the deals come from seed S as a run of the game deals them.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/classic.hpp"
#include "rules/first_legal.hpp"
#include "rules/hand_loop.hpp"
#include "rules/strong.hpp"

namespace {

using namespace telva;

constexpr long kDefaultHands = 100000;
constexpr long kMostHands = 1000000000;

const char* const kUsage =
    "Usage: telva-sim [--hands N] [--seed S] A B\n"
    "Plays N hands (100000) dealt from seed S (1) between strategies A and B, each in the\n"
    "first seat for half of them; A and B are classic, strong or first.\n";

struct Args {
  long hands = kDefaultHands;
  std::uint64_t seed = 1;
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
    } else {
      return "telva-sim: unknown option " + a + " (try --help)";
    }
  }
  if (args.names.size() != 2) return "telva-sim: give two strategies, for example: classic strong";
  return std::nullopt;
}

std::unique_ptr<Player> strategyNamed(const std::string& name, std::uint64_t seed) {
  if (name == "classic") return std::make_unique<ClassicStrategy>();
  if (name == "first") return std::make_unique<FirstLegalStrategy>();
  if (name == "strong") return std::make_unique<StrongStrategy>(seed);
  return nullptr;
}

struct Tally {
  long won = 0;
  long points = 0;
};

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
  std::printf("%-8s %5.1f %% won (%.1f-%.1f), %.2f points a hand: %ld hands, %ld points\n",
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
  // Two strong players think with different made-up tables.
  std::unique_ptr<Player> a = strategyNamed(args.names[0], args.seed * 2 + 1);
  std::unique_ptr<Player> b = strategyNamed(args.names[1], args.seed * 2 + 2);
  for (int i = 0; i < 2; ++i) {
    if (!(i == 0 ? a : b)) {
      std::cerr << "telva-sim: no strategy called " << args.names[i]
                << " (classic, strong or first)\n";
      return 2;
    }
  }

  Dealer dealer(args.seed);
  Table dealt;
  Table table;
  Tally tally[2];
  long unfinished = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long h = 0; h < args.hands; ++h) {
    // Each deal twice: A in the first seat, then B.
    const bool aFirst = h % 2 == 0;
    if (aFirst) dealer.deal(dealt);
    table = dealt;
    const HandResult r = aFirst ? playHand(table, *a, *b) : playHand(table, *b, *a);
    if (!r.finished) {
      ++unfinished;
      continue;
    }
    const bool aWon = (r.winner == Side::Player) == aFirst;
    Tally& winner = tally[aWon ? 0 : 1];
    ++winner.won;
    winner.points += r.points;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  report(args.names[0], tally[0], args.hands);
  report(args.names[1], tally[1], args.hands);
  std::printf("%ld hands in %.2f s: %.0f hands per second\n", args.hands, seconds,
              static_cast<double>(args.hands) / (seconds > 0 ? seconds : 1e-9));
  // The deck comes round in the order it was dealt in, so two fixed ways of playing can go round
  // with it for good; such a hand is cut at 100,000 turns and counts for neither side.
  if (unfinished > 0)
    std::printf("%ld hands went on past 100000 turns, won by neither\n", unfinished);
  return 0;
}
