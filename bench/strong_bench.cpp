// The strong computer's decisions, timed: N hands dealt from a seed, strong against classic with
// the seats alternating, and only the strong player's choose() calls on the clock. Built natively
// and, with the page's own compiler options, as WebAssembly for node (bench/strong_wasm.py runs
// both). The signature of its decisions says whether both made the same ones.
//
//   strong_bench [--hands N] [--seed S]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

#include "rules/classic.hpp"
#include "rules/hand_loop.hpp"
#include "rules/random.hpp"
#include "rules/strong.hpp"

namespace {

using namespace telva;

// The strong player with a clock on its choose() and every decision folded into a signature.
class TimedStrong final : public Player {
 public:
  explicit TimedStrong(std::uint64_t seed) : strong_(seed) {}
  std::string_view name() const override { return strong_.name(); }

  Decision choose(const TableView& view) override {
    const auto start = std::chrono::steady_clock::now();
    Decision d = strong_.choose(view);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++decisions;
    fold(d ? d->index() + 1 : 0);
    if (d) std::visit([this](const auto& a) { foldAction(a); }, *d);
    return d;
  }

  double seconds = 0;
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

// One step of SplitMix64 for each of (seed, hand, role), as telva-sim seeds its hands.
std::uint64_t seedFor(std::uint64_t seed, std::uint64_t number, std::uint64_t role) {
  std::uint64_t state = seed;
  state = splitMix(state) ^ number;
  state = splitMix(state) ^ role;
  return splitMix(state);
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
  for (int i = 1; i < argc; i += 2) {
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long* target = std::strcmp(argv[i], "--hands") == 0  ? &hands
                                 : std::strcmp(argv[i], "--seed") == 0 ? &seed
                                                                       : nullptr;
    if (target == nullptr || !wholeNumber(value, *target) || (target == &hands && hands == 0)) {
      std::fprintf(stderr, "Usage: strong_bench [--hands N] [--seed S]\n");
      return 2;
    }
  }

  long strongWon = 0;
  long turns = 0;
  double seconds = 0;
  long decisions = 0;
  std::uint64_t signature = 0;
  for (unsigned long long h = 0; h < hands; ++h) {
    Dealer dealer(seedFor(seed, h / 2, 0));
    Table table;
    dealer.deal(table);
    TimedStrong strong(seedFor(seed, h, 1));
    ClassicStrategy classic;
    const bool strongFirst = h % 2 == 0;
    const HandResult r =
        strongFirst ? playHand(table, strong, classic) : playHand(table, classic, strong);
    if (r.finished && (r.winner == Side::Player) == strongFirst) ++strongWon;
    turns += r.turns;
    seconds += strong.seconds;
    decisions += strong.decisions;
    signature = signature * 31 + strong.signature;
  }
  // One line that bench/strong_wasm.py reads: keep its words.
  std::printf(
      "strong's decisions: %ld in %.3f s (%.3f ms each), signature %016llx, "
      "%llu hands, %ld turns, strong won %ld\n",
      decisions, seconds, decisions > 0 ? 1000 * seconds / static_cast<double>(decisions) : 0.0,
      static_cast<unsigned long long>(signature), hands, turns, strongWon);
  return 0;
}
