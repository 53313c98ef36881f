// The strong computer's decisions, timed: N hands dealt from a seed, strong against classic with
// the seats alternating, and only the strong player's choose() calls on the clock; then P
// positions made as hard as a hand can be (28 cards, every one a wild or word card, so every card
// gives a choice and most give another move), each decided once. Built natively and, with the
// page's own compiler options, as WebAssembly for node (bench/strong_wasm.py runs both). The
// signature of its decisions says whether both made the same ones. With --deadline MS each
// decision is bounded by MS milliseconds of the clock, as the game bounds it (0, the default:
// fixed work, the same decisions on every machine).
//
//   strong_bench [--hands N] [--seed S] [--positions P] [--deadline MS]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

#include "rules/card.hpp"
#include "rules/classic.hpp"
#include "rules/hand_loop.hpp"
#include "rules/random.hpp"
#include "rules/strong.hpp"

#include "sim_seeds.hpp"

namespace {

using namespace telva;

// The strong player with a clock on its choose() and every decision folded into a signature.
class TimedStrong final : public Player {
 public:
  TimedStrong(std::uint64_t seed, double deadlineMs) : strong_(seed) {
    if (deadlineMs > 0)
      strong_.thinkWithin(deadlineMs / 1000, [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
      });
  }
  std::string_view name() const override { return strong_.name(); }

  Decision choose(const TableView& view) override {
    const auto start = std::chrono::steady_clock::now();
    Decision d = strong_.choose(view);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += took;
    each.push_back(took);
    ++decisions;
    fold(d ? d->index() + 1 : 0);
    if (d) std::visit([this](const auto& a) { foldAction(a); }, *d);
    return d;
  }

  double seconds = 0;
  std::vector<double> each;  // every decision's time
  long decisions = 0;
  std::uint64_t signature = 0xcbf29ce484222325ULL;

 private:
  void fold(std::uint64_t v) { signature = (signature ^ v) * 0x100000001b3ULL; }
  void foldColour(const std::optional<Colour>& c) {
    fold(c ? static_cast<std::uint64_t>(*c) + 1 : 0);
  }
  void foldAction(const Play& p) {
    fold(static_cast<std::uint64_t>(p.slot));
    foldColour(p.colour);
  }
  void foldAction(const NameColour& n) { foldColour(n.colour); }
  void foldAction(const Draw&) {}
  void foldAction(const Pass&) {}

  StrongStrategy strong_;
};

// The time below which `share` of the decisions took, and the longest, in milliseconds.
double percentile(std::vector<double> times, double share) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(times.size() - 1));
  return 1000 * times[at];
}

// The computer to move a few moves into a seeded hand of classic against classic, so that the
// record has something to read, holding 28 of the 32 wild and word cards.
HandState hardPosition(std::uint64_t seed) {
  std::uint64_t random = seed;
  for (;;) {
    Dealer dealer(splitMix(random));
    Table table;
    dealer.deal(table);
    HandState h(table, Side::Player);
    ClassicStrategy classic;
    const int moves = 2 + static_cast<int>(below(random, 10));
    for (int m = 0;
         !h.over() && (m < moves || h.toMove() != Side::Computer || h.phase() != Phase::Move); ++m)
      h.apply(h.phase() == Phase::Penalty ? Action{Draw{}} : *classic.choose(TableView(h)));
    if (h.over()) continue;
    std::vector<CardCode> words;
    for (int c = 1; c <= kDeckSize; ++c)
      if (!isNumber(faceOf(static_cast<CardCode>(c)))) words.push_back(static_cast<CardCode>(c));
    for (std::size_t i = words.size() - 1; i > 0; --i)
      std::swap(words[i], words[below(random, static_cast<std::uint32_t>(i + 1))]);
    HandCards& hand = h.table.computer;
    hand.count = kHandCapacity;
    for (int i = 1; i <= kHandCapacity; ++i) hand.cards[i] = words[static_cast<std::size_t>(i - 1)];
    return h;
  }
}

bool wholeNumber(const char* text, unsigned long long& out) {
  if (text == nullptr || *text == '\0' || std::strlen(text) > 19) return false;
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long hands = 200;
  unsigned long long seed = 1;
  unsigned long long positions = 50;
  unsigned long long deadline = 0;
  for (int i = 1; i < argc; i += 2) {
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long* target = std::strcmp(argv[i], "--hands") == 0       ? &hands
                                 : std::strcmp(argv[i], "--seed") == 0      ? &seed
                                 : std::strcmp(argv[i], "--positions") == 0 ? &positions
                                 : std::strcmp(argv[i], "--deadline") == 0  ? &deadline
                                                                            : nullptr;
    if (target == nullptr || !wholeNumber(value, *target) || (target == &hands && hands == 0)) {
      std::fprintf(stderr,
                   "Usage: strong_bench [--hands N] [--seed S] [--positions P] [--deadline MS]\n");
      return 2;
    }
  }

  long strongWon = 0;
  long turns = 0;
  double seconds = 0;
  long decisions = 0;
  std::uint64_t signature = 0;
  std::vector<double> each;  // every decision's time
  for (unsigned long long h = 0; h < hands; ++h) {
    Dealer dealer(seedFor(seed, h / 2, 0));
    Table table;
    dealer.deal(table);
    TimedStrong strong(seedFor(seed, h, 1), static_cast<double>(deadline));
    ClassicStrategy classic;
    const bool strongFirst = h % 2 == 0;
    const HandResult r =
        strongFirst ? playHand(table, strong, classic) : playHand(table, classic, strong);
    if (r.finished && (r.winner == Side::Player) == strongFirst) ++strongWon;
    turns += r.turns;
    seconds += strong.seconds;
    decisions += strong.decisions;
    each.insert(each.end(), strong.each.begin(), strong.each.end());
    signature = signature * 31 + strong.signature;
  }
  std::vector<double> hard;
  for (unsigned long long p = 0; p < positions; ++p) {
    const HandState h = hardPosition(seedFor(seed, p, 3));
    TimedStrong strong(seedFor(seed, p, 4), static_cast<double>(deadline));
    strong.choose(TableView(h));
    hard.push_back(strong.seconds);
    signature = signature * 31 + strong.signature;
  }
  // One line that bench/strong_wasm.py reads: keep its words.
  std::printf(
      "strong's decisions: %ld in %.3f s (%.3f ms each), signature %016llx, "
      "%llu hands, %ld turns, strong won %ld\n",
      decisions, seconds, decisions > 0 ? 1000 * seconds / static_cast<double>(decisions) : 0.0,
      static_cast<unsigned long long>(signature), hands, turns, strongWon);
  std::printf("a decision in those hands: 99th percentile %.1f ms, longest %.1f ms\n",
              percentile(each, 0.99), percentile(each, 1.0));
  std::printf("%llu hands of 28 wild and word cards: 99th percentile %.1f ms, longest %.1f ms\n",
              positions, percentile(hard, 0.99), percentile(hard, 1.0));
  return 0;
}
