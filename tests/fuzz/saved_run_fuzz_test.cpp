// The saved run's reader fuzzed within the test pass: the seeds are read, and thousands of
// inputs made from them (bytes and lines changed, numbers nudged, cut short), most with their
// checksum made to fit, never crash it and are taken only when they are the writer's own text.

#include "fuzz/saved_run_fuzz.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "game/saved_run.hpp"

namespace telva::fuzz {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// One change of the kinds damage and hands make.
std::string mutated(std::string text, std::mt19937_64& random) {
  const auto below = [&](std::size_t n) { return n == 0 ? 0 : random() % n; };
  switch (below(8)) {
    case 0:  // a byte changed
      if (!text.empty()) text[below(text.size())] = static_cast<char>(random());
      break;
    case 1:  // a byte more
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(below(text.size() + 1)),
                  "0123456789 -:\n%"[below(15)]);
      break;
    case 2:  // cut short
      text.resize(below(text.size() + 1));
      break;
    case 3: {  // a number nudged by one, either way
      std::size_t at = below(text.size());
      while (at < text.size() && (text[at] < '0' || text[at] > '9')) ++at;
      if (at < text.size()) text[at] = static_cast<char>(text[at] == '9' ? '8' : text[at] + 1);
      break;
    }
    case 4: {  // two lines swapped
      std::vector<std::string> lines = linesOf(text);
      if (lines.size() > 2) std::swap(lines[below(lines.size())], lines[below(lines.size())]);
      text = joined(lines);
      break;
    }
    case 5: {  // a line twice, or gone
      std::vector<std::string> lines = linesOf(text);
      if (lines.empty()) break;
      const std::size_t i = below(lines.size());
      if (random() % 2)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), lines[i]);
      else
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      text = joined(lines);
      break;
    }
    case 6: {  // a word of a line swapped with another word of it
      std::vector<std::string> lines = linesOf(text);
      if (lines.empty()) break;
      std::string& line = lines[below(lines.size())];
      const std::size_t a = line.find(' ');
      const std::size_t b = line.rfind(' ');
      if (a != std::string::npos && b > a) {
        const std::string first = line.substr(a + 1, line.find(' ', a + 1) - a - 1);
        const std::string last = line.substr(b + 1);
        line = line.substr(0, a + 1) + last + line.substr(a + 1 + first.size(), b - a - first.size()) +
               first;
      }
      text = joined(lines);
      break;
    }
    default:  // a stretch of bytes repeated
      if (!text.empty()) {
        const std::size_t at = below(text.size());
        text.insert(at, text.substr(at, 1 + below(40)));
      }
      break;
  }
  return text;
}

TEST(SavedRunFuzz, TheSeedsAreRunsTheReaderTakes) {
  const std::vector<std::string> seeds = savedRunSeeds();
  ASSERT_GE(seeds.size(), 10u);
  bool renewed = false, penalty = false, playAgain = false;
  for (const std::string& seed : seeds) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(seed.data());
    const SavedRunVerdict v = fuzzSavedRun(data, seed.size());
    EXPECT_EQ(v.problem, "");
    EXPECT_EQ(v.read, 2) << parseSavedRun(seed).problem;
    renewed |= seed.find("\nc" "R") != std::string::npos || seed.find("\npR") != std::string::npos;
    penalty |= seed.find(" penalty none\n") != std::string::npos;
    playAgain |= seed.find("\nstage play-again\n") != std::string::npos;
  }
  EXPECT_TRUE(renewed) << "a seed whose deck came round";
  EXPECT_TRUE(penalty) << "a seed in a penalty";
  EXPECT_TRUE(playAgain) << "a seed at \"Play again?\"";
}

TEST(SavedRunFuzz, ChangedRunsNeverBreakTheReadersPromises) {
  const std::vector<std::string> seeds = savedRunSeeds();
  std::mt19937_64 random(20260102);
  constexpr int kInputs = 8000;
  int read = 0;
  std::map<std::string, int> reasons;
  std::vector<std::string> pool = seeds;
  for (int i = 0; i < kInputs; ++i) {
    std::string input = pool[random() % pool.size()];
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits; ++e) input = mutated(input, random);
    const auto* data = reinterpret_cast<const std::uint8_t*>(input.data());
    const SavedRunVerdict v = fuzzSavedRun(data, input.size());
    ASSERT_EQ(v.problem, "") << "input " << i << ":\n" << input;
    read += v.read;
    const ParsedSavedRun fitted = parseSavedRun(withFittingChecksum(input));
    std::string reason = fitted.problem;
    if (reason.rfind("line ", 0) == 0) reason = reason.substr(reason.find(' ', 5) + 1);
    ++reasons[fitted.kind == ParsedSavedRun::Kind::Read ? "(read)" : reason];
    // Changed inputs that are still runs are kept to change further.
    if (fitted.kind == ParsedSavedRun::Kind::Read && pool.size() < 200)
      pool.push_back(withFittingChecksum(input));
  }
  // Past the checksum to the checks behind it: many reasons, each of them met.
  EXPECT_GE(reasons.size(), 25u);
  std::cout << "[ fuzz     ] " << kInputs << " changed runs, " << read
            << " readings taken as runs; reasons met:\n";
  for (const auto& [reason, n] : reasons) std::cout << "               " << n << "  " << reason << "\n";
}

}  // namespace
}  // namespace telva::fuzz
