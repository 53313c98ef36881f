// The game's random source: the same sequence for a seed on every machine, spread evenly.

#include "rules/random.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace telva
