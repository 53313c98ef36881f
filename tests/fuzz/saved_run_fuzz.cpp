/*
 * Checks the saved-run parser against the writer and makes the texts a fuzzer starts from. judge
 * parses a text, writes the result back and compares the bytes; fuzzSavedRun applies it to the raw
 * input and then to the input with a recomputed checksum. savedRunSeeds plays hands by the game's
 * rules and writes the state out along the way.
 */
#include "fuzz/saved_run_fuzz.hpp"

#include <cstdio>

#include "game/saved_run.hpp"
#include "rules/deck.hpp"
#include "support/play_alike.hpp"

namespace telva::fuzz {

namespace {

// One reading: a text taken must be the writer's own.
std::string judge(std::string_view text, int& read) {
  const ParsedSavedRun p = parseSavedRun(text);
  if (p.kind != ParsedSavedRun::Kind::Read) {
    if (p.problem.empty()) return "refused without a reason";
    return "";
  }
  ++read;
  const std::string again = formatSavedRun(p.saved);
  if (again != text) return "accepted a text the writer does not give";
  const ParsedSavedRun twice = parseSavedRun(again);
  if (twice.kind != ParsedSavedRun::Kind::Read || formatSavedRun(twice.saved) != again)
    return "a text read once is not read the same again";
  return "";
}

}  // namespace

std::string withFittingChecksum(std::string_view text) {
  std::string body(text);
  const std::size_t last = body.rfind("\nchecksum ");
  // The cut keeps the newline that ends the line before and drops everything from the last
  // checksum line on.
  if (last != std::string::npos) body.resize(last + 1);
  if (!body.empty() && body.back() != '\n') body += '\n';
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : body) {
    // 64-bit FNV-1a. Without the cast, a byte such as 0x80 would be sign-extended where char is
    // signed and would change the upper bits too.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  char sum[32];
  std::snprintf(sum, sizeof sum, "checksum %016llx\n", static_cast<unsigned long long>(h));
  return body + sum;
}

SavedRunVerdict fuzzSavedRun(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SavedRunVerdict v;
  v.problem = judge(text, v.read);
  // Skipped once a problem is found, so the second verdict cannot overwrite the first.
  if (v.problem.empty() && size <= kLargestSavedRunBytes)
    v.problem = judge(withFittingChecksum(text), v.read);
  return v;
}

std::vector<std::string> savedRunSeeds() {
  std::vector<std::string> seeds;
  bool renewed = false;
  // Stops after 40 games, or sooner once there are 12 texts and the deck has been renewed in one.
  for (std::uint64_t seed = 1; seed <= 40 && (seeds.size() < 12 || !renewed); ++seed) {
    SavedRun s;
    s.run.random.seed(seed);
    dealGame(s.run.hand.table, s.run.random);
    s.run.hand = HandState(s.run.hand.table, Side::Player);
    s.run.tally.gameNumber = 1;
    s.began = "2026-01-02";
    s.computer = seed % 2 ? ComputerPlay::Classic : ComputerPlay::Strong;
    if (s.computer == ComputerPlay::Strong) s.computerState = "seed " + std::to_string(seed);
    std::uint64_t choices = seed;
    const double hoard = seed % 3 == 0 ? 0.95 : 0.1;
    Phase last = Phase::Over;
    for (int step = 0; step < 3000 && !s.run.hand.over(); ++step) {
      for (const Event& e : s.run.hand.apply(testing::someAction(s.run.hand, choices, hoard)))
        if (std::holds_alternative<DeckRenewed>(e) && !renewed && !s.run.hand.over()) {
          renewed = true;
          seeds.push_back(formatSavedRun(s));
        }
      // One of each phase the hand comes to.
      if (s.run.hand.phase() != last && !s.run.hand.over() && step % 5 == 0) {
        // Changes only when a text is written, so a phase first met between the sampled steps
        // still counts as new at the next fifth step.
        last = s.run.hand.phase();
        seeds.push_back(formatSavedRun(s));
      }
    }
    if (s.run.hand.over()) {
      scoreInto(s.run.tally, resultOf(s.run.hand));
      s.stage = RunStage::PlayAgain;
      seeds.push_back(formatSavedRun(s));
    }
  }
  return seeds;
}

}  // namespace telva::fuzz
