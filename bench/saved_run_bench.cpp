// What saving the run costs at a decision: a run in the middle of a hand (and one deep in a long
// hand of hoarding, its record thousands of moves long) written as text, and written as the saved
// run's file as the game saves it (temporary file, fsync, rename, fsync of the folder), each
// timed over many saves; and the text read back. bench/saved_run.sh also counts the instructions
// of one save with callgrind.
//
//   saved_run_bench [--saves N] [--folder DIR] [--only mid|classic|long]
//     DIR: where the saved run goes (default: a new folder in /tmp, removed after); --only: the
//     one run alone

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/computers.hpp"
#include "game/saved_run.hpp"
#include "rules/deck.hpp"
#include "rules/random.hpp"
#include "terminal/term_saved_run.hpp"

namespace {

using namespace telva;
using Clock = std::chrono::steady_clock;

// A run in its third game, `moves` actions into the hand (fewer if it ends first): the player's
// chosen from a fixed seed (with `hoard` nearly every turn draws or passes), the computer's by
// the computer `against` (the strong one's state, its belief of 512 hands, is saved with the run).
SavedRun runAt(int moves, double hoard, ComputerPlay against = ComputerPlay::Strong) {
  RunComputer computer(against);
  computer.seed(1);
  SavedRun s;
  s.run.random.seed(1);
  dealGame(s.run.hand.table, s.run.random);
  s.run.hand = HandState(s.run.hand.table, Side::Player);
  s.run.tally = Tally{3, 12, 12, 35, 1, 1};
  s.computer = against;
  s.began = "2026-01-02";
  std::uint64_t state = 99;
  for (int i = 0; i < moves; ++i) {
    const Actions legal = s.run.hand.legalActions();
    Action chosen = legal.begin()[below(state, static_cast<std::uint32_t>(legal.size()))];
    if (s.run.hand.toMove() == Side::Computer && s.run.hand.phase() != Phase::Penalty)
      chosen = *computer.player().choose(TableView(s.run.hand));
    if (static_cast<double>(below(state, 1000)) < hoard * 1000)
      for (const Action& a : legal)
        if (std::holds_alternative<Draw>(a) || std::holds_alternative<Pass>(a)) chosen = a;
    HandState next = s.run.hand;
    next.apply(chosen);
    if (next.over()) break;
    s.run.hand = next;
  }
  s.computerState = computer.stateText();
  return s;
}

struct Figures {
  double median = 0, p99 = 0, mean = 0;
  double cpu = 0;  // the process's own processor time a call, mean: the rest is the disk's wait
};

double cpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Figures figuresOf(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  Figures f;
  f.median = us[us.size() / 2];
  f.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  for (const double u : us) f.mean += u;
  f.mean /= static_cast<double>(us.size());
  return f;
}

template <typename F>
Figures timed(int times, F f) {
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(times));
  const double cpuStart = cpuSeconds();
  for (int i = 0; i < times; ++i) {
    const auto start = Clock::now();
    f();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  Figures out = figuresOf(us);
  out.cpu = (cpuSeconds() - cpuStart) * 1e6 / times;
  return out;
}

void print(const char* what, const Figures& f) {
  std::printf("  %-44s median %8.1f us, 99th pct %8.1f us, mean %8.1f us, processor %6.1f us\n",
              what, f.median, f.p99, f.mean, f.cpu);
}

}  // namespace

int main(int argc, char** argv) {
  int saves = 2000;
  std::string folder;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--saves") == 0 && i + 1 < argc) {
      saves = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
      folder = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: saved_run_bench [--saves N] [--folder DIR] [--only mid|classic|long]\n");
      return 2;
    }
  }
  bool madeFolder = false;
  if (folder.empty()) {
    char name[] = "/tmp/telva-run-bench-XXXXXX";
    if (::mkdtemp(name) == nullptr) return 1;
    folder = name;
    madeFolder = true;
  }
  term::SavedRunFile file(folder + "/telva");
  if (!file.claim()) {
    for (const std::string& p : file.problems()) std::fprintf(stderr, "%s\n", p.c_str());
    return 1;
  }
  int status = 0;
  struct Case {
    const char* label;
    const char* which;  // what --only names it
    int moves;
    double hoard;
    ComputerPlay against;
  };
  const Case cases[] = {{"mid-hand", "mid", 40, 0.2, ComputerPlay::Strong},
                        {"mid-hand, against classic", "classic", 40, 0.2, ComputerPlay::Classic},
                        {"deep in a long hand", "long", 4000, 0.95, ComputerPlay::Strong}};
  for (const Case& c : cases) {
    // Only the run asked for is played to its point: valgrind takes minutes over the strong
    // computer's thinking.
    if (!only.empty() && only != c.which) continue;
    const char* label = c.label;
    const SavedRun run = runAt(c.moves, c.hoard, c.against);
    const std::string text = formatSavedRun(run);
    std::printf("%s: %zu moves in the hand's record, %zu bytes of text\n", label,
                run.run.hand.seen().size(), text.size());
    std::size_t sink = 0;
    print("format", timed(saves, [&] { sink += formatSavedRun(run).size(); }));
    print("format + save (fsync, rename, fsync folder)", timed(saves, [&] {
            if (!file.save(run)) status = 1;
          }));
    print("read back (parse and check)",
          timed(saves, [&] { sink += parseSavedRun(text).saved.run.tally.gameNumber; }));
    if (sink == 0) std::printf("\n");
  }
  for (const std::string& p : file.problems()) std::fprintf(stderr, "%s\n", p.c_str());
  if (madeFolder) std::filesystem::remove_all(folder);
  return status;
}
