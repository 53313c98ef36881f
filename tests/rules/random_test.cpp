// The game's random source: the same sequence for a seed on every machine, spread evenly.

#include "rules/random.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace telva {
namespace {

TEST(UnitRandom, LiesInZeroToOneAndRepeatsForASeed) {
  UnitRandom random;
  random.seed(12345);
  std::vector<double> first;
  for (int i = 0; i < 1000; ++i) {
    const double u = random.next();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    first.push_back(u);
  }
  random.seed(12345);
  for (double u : first) ASSERT_EQ(random.next(), u);
  random.seed(12346);
  EXPECT_NE(random.next(), first[0]);
}

TEST(UnitRandom, SpreadsOverTheWholeInterval) {
  UnitRandom random;
  random.seed(7);
  int tenths[10] = {};
  for (int i = 0; i < 10000; ++i) ++tenths[static_cast<int>(random.next() * 10)];
  for (int count : tenths) {
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
}

// The whole state as text: set back, the generator goes on exactly where it was, however far it
// had gone; text that is no state of it is refused and changes nothing.
TEST(UnitRandom, ItsStateIsSetBackExactlyAndNothingElseIsTaken) {
  UnitRandom random;
  random.seed(99);
  for (int drawn : {0, 1, 311, 312, 313, 5000}) {
    UnitRandom at = random;
    for (int i = 0; i < drawn; ++i) at.next();
    const std::string text = at.state();
    UnitRandom back;
    ASSERT_TRUE(back.setState(text)) << drawn;
    EXPECT_EQ(back, at);
    EXPECT_EQ(back.state(), text);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(back.next(), at.next()) << drawn << " then " << i;
    EXPECT_NE(back.state(), text) << "the text follows the generator once it moves";
  }
  const std::string good = random.state();
  const std::string words = good.substr(0, good.rfind(' '));
  const std::string wordShort = words.substr(0, words.rfind(' '));
  std::string zeros;
  for (int i = 0; i < 312; ++i) zeros += i ? " 0" : "0";
  for (const std::string& bad :
       {std::string(), std::string("12"), wordShort, good + " 1", good + " ", " " + good,
        "0" + good, "x" + good.substr(1), zeros, zeros + " 5", words + " 0", words + " 313",
        words + " 99999999999999999999999"}) {
    UnitRandom r;
    r.seed(5);
    const UnitRandom before = r;
    EXPECT_FALSE(r.setState(bad)) << bad.substr(0, 40);
    EXPECT_EQ(r, before);
  }
}

// The text is the C++ library's own form of the generator, written and read without its streams:
// the same as its operator<< gives at any point, and what its operator>> reads back.
TEST(UnitRandom, ItsStateTextIsTheLibrarysOwn) {
  UnitRandom random;
  random.seed(2024);
  std::mt19937_64 engine(2024);
  int drawn = 0;
  for (int upTo : {0, 1, 155, 311, 312, 313, 1000}) {
    for (; drawn < upTo; ++drawn) {
      random.next();
      engine();
    }
    std::ostringstream out;
    out << engine;
    EXPECT_EQ(random.state(), out.str()) << drawn;
    UnitRandom back;
    ASSERT_TRUE(back.setState(out.str())) << drawn;
    std::istringstream in(back.state());
    std::mt19937_64 read;
    in >> read;
    EXPECT_EQ(read, engine) << drawn;
  }
}

// Number for number the standard library's 64-bit Mersenne Twister, from any seed, however far.
TEST(UnitRandom, DrawsWhatTheLibrarysTwisterDraws) {
  for (const std::uint64_t seed : {0ULL, 1ULL, 5489ULL, 0xFFFFFFFFFFFFFFFFULL, 1234567890123ULL}) {
    Twister64 ours(seed);
    std::mt19937_64 theirs(seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours(), theirs()) << seed << " at " << i;
  }
}

// The 312 words alone, as the page kept a run before (LLVM's library's form: the last words
// made, oldest first), are the state at the place 312; the place then joins them.
TEST(UnitRandom, TakesTheWordsAloneAsTheStateAtTheirEnd) {
  for (const int drawn : {0, 312, 624, 1000}) {
    UnitRandom at;
    at.seed(42);
    for (int i = 0; i < drawn; ++i) at.next();
    const std::string full = at.state();
    const std::string words = full.substr(0, full.rfind(' '));
    UnitRandom back;
    if (drawn % 312 == 0) {
      ASSERT_EQ(full.substr(full.rfind(' ') + 1), "312") << drawn;
      ASSERT_TRUE(back.setState(words)) << drawn;
      EXPECT_EQ(back.state(), full);
      for (int i = 0; i < 700; ++i) ASSERT_EQ(back.next(), at.next()) << drawn << " then " << i;
    } else {
      // Taken at their end, words cut from the middle of a twist would go on elsewhere.
      ASSERT_TRUE(back.setState(words));
      EXPECT_NE(back.next(), at.next());
    }
  }
}

}  // namespace
}  // namespace telva
