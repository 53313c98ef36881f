// The strong computer's play-out policy, learnt from its own decisions (rules/playout_policy.hpp).
//
//   strong_distill record [--hands N] [--seed S]   hands of strong against classic, seats
//       alternating; a line for each decision of the strong computer's before a draw with more
//       than one way to go: the way it chose, then every way as class:points (the draw too)
//   strong_distill fit FILE...                      the conditional logit of those choices over
//       the classes and a number card's points, printed as rules/playout_policy_data.hpp
//
// Recording plays the strong computer of fixed work (no deadline), so the same seed records the
// same decisions; run several seeds side by side and fit over all their files.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "rules/classic.hpp"
#include "rules/hand_index.hpp"
#include "rules/hand_loop.hpp"
#include "rules/playout_policy.hpp"
#include "rules/random.hpp"
#include "rules/strong.hpp"

#include "sim_seeds.hpp"

namespace {

using namespace telva;

struct Way {
  int cls = 0;
  int points = 0;
  bool operator==(const Way&) const = default;
};

// The strong player, each of its decisions before a draw written out as a line.
class Recorder final : public Player {
 public:
  explicit Recorder(std::uint64_t seed) : strong_(seed) {}
  std::string_view name() const override { return "strong"; }

  Decision choose(const TableView& view) override {
    Decision d = strong_.choose(view);
    if (view.colourToName() || view.drawn() != TurnDraw::None || !d) return d;
    const HandIndex h = HandIndex::of(view.hand());
    const std::optional<Colour> current = view.currentColour();
    const auto colour = static_cast<std::uint8_t>(current ? static_cast<int>(*current) : kNoColour);
    const auto inPlay =
        static_cast<std::uint8_t>(isCard(view.cardInPlay()) ? view.cardInPlay() : 0);
    const int them = view.opponentCount();
    std::vector<Way> ways;
    const auto wayOf = [&](int place) {
      return Way{policyClass(h, place, colour, them), policyPoints(h.cards[place])};
    };
    for (std::uint64_t m = playableMask(h, colour, inPlay); m != 0; m &= m - 1) {
      const Way w = wayOf(std::countr_zero(m));
      bool known = false;
      for (const Way& o : ways) known = known || o == w;
      if (!known) ways.push_back(w);
    }
    if (ways.empty()) return d;
    if (view.hand().count < kHandCapacity) ways.push_back(Way{policyDrawClass(h.count(), them), 0});
    if (ways.size() < 2) return d;
    Way chosen{};
    if (const Action* a = &*d; const Play* p = std::get_if<Play>(a)) {
      chosen = wayOf(p->slot - 1);
    } else if (std::holds_alternative<Draw>(*a)) {
      chosen = Way{policyDrawClass(h.count(), them), 0};
    } else {
      return d;
    }
    std::size_t at = 0;
    while (at < ways.size() && !(ways[at] == chosen)) ++at;
    if (at == ways.size()) return d;
    std::printf("%zu", at);
    for (const Way& w : ways) std::printf(" %d:%d", w.cls, w.points);
    std::printf("\n");
    return d;
  }

 private:
  StrongStrategy strong_;
};

int record(long hands, std::uint64_t seed) {
  for (long h = 0; h < hands; ++h) {
    Dealer dealer(seedFor(seed, static_cast<std::uint64_t>(h / 2), 0));
    Table table;
    dealer.deal(table);
    Recorder strong(seedFor(seed, static_cast<std::uint64_t>(h), 1));
    ClassicStrategy classic;
    if (h % 2 == 0) {
      playHand(table, strong, classic);
    } else {
      playHand(table, classic, strong);
    }
  }
  return 0;
}

struct Example {
  int chosen = 0;
  std::vector<Way> ways;
};

int fit(const std::vector<std::string>& files) {
  std::vector<Example> examples;
  for (const std::string& file : files) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      Example e;
      words >> e.chosen;
      std::string w;
      while (words >> w) {
        const std::size_t colon = w.find(':');
        e.ways.push_back(Way{std::stoi(w.substr(0, colon)), std::stoi(w.substr(colon + 1))});
      }
      if (e.ways.size() >= 2 && e.chosen < static_cast<int>(e.ways.size()))
        examples.push_back(std::move(e));
    }
  }
  // Weights: one a class, then one for a number card's points (in tenths).
  const int n = kPolicyClasses + 1;
  std::vector<double> w(n, 0.0), m(n, 0.0), v(n, 0.0), grad(n);
  std::vector<long> seen(kPolicyClasses, 0);
  for (const Example& e : examples)
    for (const Way& way : e.ways) ++seen[way.cls];
  const double rate = 0.05;
  const double l2 = 1e-4;
  double logLikelihood = 0;
  for (int step = 1; step <= 1500; ++step) {
    std::fill(grad.begin(), grad.end(), 0.0);
    logLikelihood = 0;
    std::vector<double> score;
    for (const Example& e : examples) {
      score.resize(e.ways.size());
      double most = -1e300;
      for (std::size_t i = 0; i < e.ways.size(); ++i) {
        score[i] = w[e.ways[i].cls] + w[kPolicyClasses] * e.ways[i].points / 10.0;
        most = std::max(most, score[i]);
      }
      double sum = 0;
      for (double& s : score) sum += (s = std::exp(s - most));
      logLikelihood += std::log(score[e.chosen] / sum);
      for (std::size_t i = 0; i < e.ways.size(); ++i) {
        const double p = score[i] / sum - (static_cast<int>(i) == e.chosen ? 1.0 : 0.0);
        grad[e.ways[i].cls] += p;
        grad[kPolicyClasses] += p * e.ways[i].points / 10.0;
      }
    }
    const auto count = static_cast<double>(examples.size());
    for (int k = 0; k < n; ++k) {
      const double g = grad[k] / count + l2 * w[k];
      m[k] = 0.9 * m[k] + 0.1 * g;
      v[k] = 0.999 * v[k] + 0.001 * g * g;
      const double mh = m[k] / (1 - std::pow(0.9, step));
      const double vh = v[k] / (1 - std::pow(0.999, step));
      w[k] -= rate * mh / (std::sqrt(vh) + 1e-8);
    }
  }
  // How often the fitted policy's best way is the one chosen.
  long agree = 0;
  for (const Example& e : examples) {
    std::size_t best = 0;
    double top = -1e300;
    for (std::size_t i = 0; i < e.ways.size(); ++i) {
      const double s = w[e.ways[i].cls] + w[kPolicyClasses] * e.ways[i].points / 10.0;
      if (s > top) {
        top = s;
        best = i;
      }
    }
    agree += static_cast<int>(best) == e.chosen;
  }
  std::printf("#pragma once\n");
  std::printf(
      "// Made by bench/strong_distill.cpp (fit) from %zu decisions of the strong computer\n",
      examples.size());
  std::printf("// against the classic one; the best card by these scores is the one it chose in\n");
  std::printf("// %.1f %% of them (mean log-likelihood %.4f). A class never met keeps 0.\n",
              100.0 * agree / static_cast<double>(examples.size()),
              logLikelihood / static_cast<double>(examples.size()));
  std::printf(
      "\n#include <array>\n\n#include \"rules/playout_policy.hpp\"\n\nnamespace telva {\n\n");
  std::printf("inline constexpr std::array<float, kPolicyClasses> kPolicyScore = {\n");
  for (int k = 0; k < kPolicyClasses; ++k)
    std::printf("%s%.3ff,%s", k % 8 == 0 ? "    " : " ", seen[k] > 0 ? w[k] : 0.0,
                k % 8 == 7 || k == kPolicyClasses - 1 ? "\n" : "");
  std::printf("};\ninline constexpr float kPolicyPointsScore = %.4ff;  // a number card's point\n",
              w[kPolicyClasses] / 10.0);
  std::printf("\n}  // namespace telva\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "fit") == 0) {
    std::vector<std::string> files(argv + 2, argv + argc);
    return fit(files);
  }
  if (argc >= 2 && std::strcmp(argv[1], "record") == 0) {
    long hands = 1000;
    std::uint64_t seed = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
      if (std::strcmp(argv[i], "--hands") == 0) hands = std::atol(argv[i + 1]);
      if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return record(hands, seed);
  }
  std::fprintf(stderr, "Usage: strong_distill record [--hands N] [--seed S] | fit FILE...\n");
  return 2;
}
