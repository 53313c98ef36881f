// The fuzz target driven without libFuzzer: the seed corpus, then inputs made from fixed seeds
// (random bytes, and the corpus and earlier inputs mutated), each played as a whole run. A broken
// invariant saves the input as OUT/crash-HASH. Prints how many inputs, keys and hands it played.
//
//   telva_fuzz_run [--inputs N] [--seconds S] [--seed N] [--max-len N] [--corpus DIR]...
//                  [--out DIR]       a pass (N inputs, or as many as fit in S seconds)
//   telva_fuzz_run FILE...           replays saved inputs and tells how each ended
//   telva_fuzz_run --make-seeds DIR  writes the seed corpus (bot play, tours of keys and clicks)

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_game.hpp"
#include "fuzz/seed_inputs.hpp"

namespace fs = std::filesystem;
using telva::fuzz::FuzzResult;
using Bytes = std::vector<std::uint8_t>;

namespace {

// What the command line asks for. makeSeeds takes precedence over replay, and replay over a normal
// pass.
struct Settings {
  long inputs = 2000;
  // Above 0 this replaces the input count as the limit of a pass; at 0 the count decides.
  double seconds = 0;
  std::uint64_t seed = 1;
  // Limits the inputs the Mutator makes, not the files read from a corpus. parse refuses 0.
  std::size_t maxLen = 4096;
  std::vector<fs::path> corpus;
  fs::path out = "fuzz-out";
  std::optional<fs::path> makeSeeds;
  std::vector<fs::path> replay;
};

// closed and ranOut need not add up to inputs, since a crashed run raises neither. failures counts
// runs with a problem text, whatever their ending.
struct Totals {
  long inputs = 0;
  long keys = 0;
  long hands = 0;
  long closed = 0;
  long ranOut = 0;
  long failures = 0;
};

// Binary mode and stream buffer iterators keep every byte as it is. Line ends and blanks are keys
// here, so translating or skipping them would change the run.
Bytes readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces a file of the same name, so saving the same input twice leaves one copy.
void writeFile(const fs::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

const char* endingOf(const FuzzResult& r) {
  switch (r.outcome.kind) {
    case telva::RunOutcome::Kind::Closed:
      return "closed by the player";
    case telva::RunOutcome::Kind::Stopped:
      return "keys ran out";
    case telva::RunOutcome::Kind::Crashed:
      return "crashed";
  }
  return "?";
}

// Plays one input and adds it to the totals; a failure is saved and reported.
FuzzResult play(const Bytes& input, const Settings& settings, Totals& totals) {
  // The whole run happens in this call; the rest is bookkeeping. The problem text alone decides
  // whether it failed, while the outcome only feeds the closed and ran out counts.
  FuzzResult r = telva::fuzz::fuzzOneInput(input.data(), input.size());
  ++totals.inputs;
  totals.keys += r.keys;
  totals.hands += r.hands;
  if (r.outcome.kind == telva::RunOutcome::Kind::Closed) ++totals.closed;
  if (r.outcome.kind == telva::RunOutcome::Kind::Stopped) ++totals.ranOut;
  if (!r.problem.empty()) {
    ++totals.failures;
    // Made only on a failure, so a pass without one leaves no output folder. It does no harm when
    // the folder exists.
    fs::create_directories(settings.out);
    // The name comes from the input's content, so an input that fails again lands in the same
    // file.
    const fs::path file =
        settings.out / ("crash-" + telva::fuzz::inputHash(input.data(), input.size()));
    writeFile(file, input);
    std::cout << "FAIL: " << r.problem << " (after " << r.keys << " keys, " << r.hands
              << " hands)\n      input saved as " << fs::absolute(file).string() << "\n";
  }
  return r;
}

// Makes new inputs from one random generator. It takes remainders of the raw numbers instead of
// using the library's distributions, whose results may differ between standard libraries, so a
// seed and the same pools give the same inputs everywhere.
class Mutator {
 public:
  explicit Mutator(std::uint64_t seed, std::size_t maxLen) : random_(seed), maxLen_(maxLen) {}

  // A quarter of the inputs are plain random bytes, a quarter playful ones, and half are pool
  // entries with 1 to 16 edits. An empty pool always gives random bytes, which also keeps the
  // indexing below valid. The cut to maxLen_ comes after the edits because they can lengthen the
  // input.
  Bytes make(const std::vector<Bytes>& pool) {
    const auto kind = below(4);
    if (pool.empty() || kind == 0) return randomBytes(false);
    if (kind == 1) return randomBytes(true);
    Bytes b = pool[below(pool.size())];
    const auto edits = 1 + below(16);
    for (std::size_t i = 0; i < edits; ++i) edit(b, pool);
    if (b.size() > maxLen_) b.resize(maxLen_);
    return b;
  }

 private:
  // Gives 0 to n - 1, and 0 for n = 0, where the remainder would be undefined.
  std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
  std::uint8_t anyByte() { return static_cast<std::uint8_t>(random_()); }
  // Mostly the game's own keys when `playful`, so the run gets deep into hands.
  std::uint8_t playfulByte() {
    // Six draws in ten give 0x80 to 0xBF. The other four take any byte, a quarter of which fall in
    // that range too, so about 70 percent land there.
    return below(10) < 6 ? static_cast<std::uint8_t>(0x80 + below(64)) : anyByte();
  }

  Bytes randomBytes(bool playful) {
    Bytes b(1 + below(maxLen_));
    for (auto& x : b) x = playful ? playfulByte() : anyByte();
    return b;
  }

  void edit(Bytes& b, const std::vector<Bytes>& pool) {
    // May equal the size, so an insertion can also append. Erasing and repeating need a byte at
    // this place and do nothing at the end.
    const std::size_t at = below(b.size() + 1);
    switch (below(6)) {
      case 0:
        if (!b.empty()) b[below(b.size())] = anyByte();
        break;
      case 1:
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), anyByte());
        break;
      case 2:
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), playfulByte());
        break;
      case 3:
        if (at < b.size()) {
          // At least one byte and never past the end: with 10 bytes and at = 7, n is 1 to 3.
          const std::size_t n = 1 + below(std::min<std::size_t>(b.size() - at, 32));
          b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                  b.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        break;
      case 4: {  // repeat a stretch
        if (at < b.size()) {
          const std::size_t n = 1 + below(std::min<std::size_t>(b.size() - at, 64));
          // Copied out first, because a vector must not insert a range of its own elements. The
          // copy goes in front of the original, so the stretch then appears twice in a row.
          Bytes piece(b.begin() + static_cast<std::ptrdiff_t>(at),
                      b.begin() + static_cast<std::ptrdiff_t>(at + n));
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
        }
        break;
      }
      default: {  // the tail of another input
        const Bytes& other = pool[below(pool.size())];
        const std::size_t from = below(other.size() + 1);
        // Keeps the first at bytes and joins the other input's tail to them: at = 5 with from = 20
        // of 30 bytes gives 15. b is a copy, so other is never the vector being changed.
        b.resize(at);
        b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
      }
    }
  }

  std::mt19937_64 random_;
  std::size_t maxLen_;
};

// Plays the corpus, then made inputs until the limit. Returns 0 for a good pass, 1 for failures or
// no finished hand, and 2 for a missing corpus folder.
int runPass(const Settings& settings) {
  Totals totals;
  std::vector<Bytes> pool;
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  long fromCorpus = 0;
  for (const fs::path& dir : settings.corpus) {
    if (!fs::is_directory(dir)) {
      std::cout << "fuzz: no corpus folder " << dir.string() << "\n";
      return 2;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
    // Directory order is unspecified, and the order of the pool decides which entry a random
    // number picks. Without sorting, the same seed could make different inputs.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      pool.push_back(readFile(f));
      play(pool.back(), settings, totals);
      ++fromCorpus;
    }
  }
  // Inputs that finished a hand are worth mutating further; the pool stays small.
  constexpr std::size_t kPoolLimit = 256;
  Mutator mutator(settings.seed, settings.maxLen);
  for (long i = 0;; ++i) {
    // Tested between inputs, so the last run is always finished even when it goes past the time
    // limit.
    if (settings.seconds > 0 ? elapsed() >= settings.seconds : i >= settings.inputs) break;
    Bytes input = mutator.make(pool);
    const FuzzResult r = play(input, settings, totals);
    // Failing inputs stay out of the pool; play has already saved them, and their offspring would
    // tend to report the same problem.
    if (r.hands > 0 && r.problem.empty()) {
      if (pool.size() < kPoolLimit) {
        pool.push_back(std::move(input));
      } else {
        // Once full, slot i % 256 is overwritten: input 300 goes to slot 44. A corpus of more than
        // 256 files is kept whole, and its later slots are never replaced.
        pool[static_cast<std::size_t>(i) % kPoolLimit] = std::move(input);
      }
    }
  }
  std::cout << "fuzz: " << totals.inputs << " inputs (" << fromCorpus << " from the corpus), "
            << totals.keys << " keys, " << totals.hands << " hands played; ended by Esc or n "
            << totals.closed << ", keys ran out " << totals.ranOut << "; " << totals.failures
            << " failures; " << elapsed() << " s\n";
  if (totals.failures > 0) return 1;
  // A pass in which no hand was finished has barely tested the game, so it fails even without a
  // broken invariant.
  if (totals.hands == 0) {
    std::cout << "FAIL: no input played a hand to its end: the key stream never reaches play\n";
    return 1;
  }
  return 0;
}

// Goes through play as well, so an input that still fails is saved again under its hash.
int replay(const Settings& settings) {
  Totals totals;
  for (const fs::path& f : settings.replay) {
    const FuzzResult r = play(readFile(f), settings, totals);
    std::cout << f.string() << ": " << r.keys << " keys, " << r.hands << " hands, " << endingOf(r)
              << (r.problem.empty() ? "" : ": " + r.problem) << "\n";
  }
  return totals.failures > 0 ? 1 : 0;
}

int makeSeeds(const fs::path& dir) {
  fs::create_directories(dir);
  const std::vector<std::pair<std::string, Bytes>> seeds = {
      {"bot-one-hand", telva::fuzz::botInput(1, 0.0, 1)},
      {"bot-three-hands-mischief", telva::fuzz::botInput(3, 0.25, 3)},
      {"key-tour", telva::fuzz::keyTourInput()},
      {"click-tour", telva::fuzz::clickTourInput()},
  };
  // Default settings, so a seed that fails when played is saved under fuzz-out.
  Settings s;
  Totals totals;
  for (const auto& [name, bytes] : seeds) {
    writeFile(dir / name, bytes);
    const FuzzResult r = play(bytes, s, totals);
    std::cout << (dir / name).string() << ": " << bytes.size() << " bytes, " << r.keys << " keys, "
              << r.hands << " hands, " << endingOf(r) << "\n";
  }
  return totals.failures > 0 ? 1 : 0;
}

bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves the loop's own index on, so the value is not read again as an option or a file. A
    // missing value throws, as a malformed number does, and main reports both with exit code 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--inputs") {
      s.inputs = std::stol(value());
    } else if (a == "--seconds") {
      s.seconds = std::stod(value());
    } else if (a == "--seed") {
      s.seed = std::stoull(value());
    } else if (a == "--max-len") {
      s.maxLen = std::stoul(value());
    } else if (a == "--corpus") {
      s.corpus.emplace_back(value());
    } else if (a == "--out") {
      s.out = value();
    } else if (a == "--make-seeds") {
      s.makeSeeds = value();
    } else if (a.rfind("--", 0) == 0) {
      // Only a leading "--" makes an unknown option; anything else is taken as a file to replay.
      return false;
    } else {
      s.replay.emplace_back(a);
    }
  }
  return s.maxLen > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  try {
    if (!parse(argc, argv, settings)) {
      std::cerr << "usage: telva_fuzz_run [--inputs N] [--seconds S] [--seed N] [--max-len N] "
                   "[--corpus DIR]... [--out DIR] | FILE... | --make-seeds DIR\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "telva_fuzz_run: " << e.what() << "\n";
    return 2;
  }
  if (settings.makeSeeds) return makeSeeds(*settings.makeSeeds);
  if (!settings.replay.empty()) return replay(settings);
  return runPass(settings);
}
