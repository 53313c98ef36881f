// The samples the terminal plays for a tone, measured from the buffer: pitch from the rising zero
// crossings, length from the sample count, loudness and the click-free ends from the samples.

#include "console/tone_synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace telva {
namespace {

// Moments (in samples, interpolated) where the wave crosses zero going up.
std::vector<double> risingCrossings(const std::vector<std::int16_t>& s) {
  std::vector<double> at;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double a = s[i - 1];
      const double b = s[i];
      at.push_back(static_cast<double>(i - 1) + (-a) / (b - a));
    }
  }
  return at;
}

// The pitch the samples carry: whole periods between the first and last rising crossing.
double measuredPitch(const std::vector<std::int16_t>& s, int sampleRate) {
  const std::vector<double> at = risingCrossings(s);
  if (at.size() < 2) return 0;
  const double periods = static_cast<double>(at.size() - 1);
  return periods * sampleRate / (at.back() - at.front());
}

int peakOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

struct ToneCase {
  int freqHz;
  int ticks;
  int sampleRate;
  std::size_t samples;  // ticks / 18.2 s at the rate, to the nearest sample
};

class ToneSamples : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ToneSamples, CarryThePitchForTheTicksAsked) {
  const ToneCase& c = GetParam();
  const std::vector<std::int16_t> s = synthesizeTone(c.freqHz, c.ticks, c.sampleRate);
  ASSERT_EQ(s.size(), c.samples);
  EXPECT_EQ(toneSampleCount(c.ticks, c.sampleRate), c.samples);
  EXPECT_NEAR(measuredPitch(s, c.sampleRate), c.freqHz, c.freqHz * 0.002);
  // One rising crossing per period over the tone's length (the ramps keep the sign changes).
  const double periods = c.freqHz * static_cast<double>(c.samples) / c.sampleRate;
  EXPECT_NEAR(static_cast<double>(risingCrossings(s).size()), periods, 1.0);
}

INSTANTIATE_TEST_SUITE_P(GamePitches, ToneSamples,
                         ::testing::Values(ToneCase{220, 1, kToneSampleRate, 2637},
                                           ToneCase{440, 1, kToneSampleRate, 2637},
                                           ToneCase{880, 1, kToneSampleRate, 2637},
                                           ToneCase{440, 1, 44100, 2423},
                                           ToneCase{880, 1, 8000, 440},
                                           ToneCase{220, 3, kToneSampleRate, 7912},
                                           ToneCase{880, 18, 22050, 21808}));

TEST(ToneSamples, RampInAndOutAndPeakAtTheVolume) {
  const int rate = kToneSampleRate;
  const std::vector<std::int16_t> s = synthesizeTone(440, 1, rate, 0.5);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), 0);
  EXPECT_EQ(s.back(), 0);
  const int full = static_cast<int>(std::lround(0.5 * 32767));
  const int middle = peakOf(s, rate / 1000, s.size() - rate / 1000);
  EXPECT_LE(peakOf(s, 0, s.size()), full);
  EXPECT_GE(middle, full * 99 / 100);
  // The first and last quarter millisecond are still well below the full level.
  EXPECT_LT(peakOf(s, 0, rate / 4000), full / 3);
  EXPECT_LT(peakOf(s, s.size() - rate / 4000, s.size()), full / 3);
}

TEST(ToneSamples, VolumeIsHeldToFullScale) {
  const std::vector<std::int16_t> loud = synthesizeTone(880, 1, kToneSampleRate, 3.0);
  EXPECT_GE(peakOf(loud, 0, loud.size()), 32700);
  EXPECT_LE(peakOf(loud, 0, loud.size()), 32767);
  const std::vector<std::int16_t> silent = synthesizeTone(880, 1, kToneSampleRate, -1.0);
  ASSERT_FALSE(silent.empty());
  EXPECT_EQ(peakOf(silent, 0, silent.size()), 0);
}

TEST(ToneSamples, NothingToPlayGivesAnEmptyBuffer) {
  EXPECT_TRUE(synthesizeTone(440, 0, kToneSampleRate).empty());
  EXPECT_TRUE(synthesizeTone(440, -1, kToneSampleRate).empty());
  EXPECT_TRUE(synthesizeTone(0, 1, kToneSampleRate).empty());
  EXPECT_TRUE(synthesizeTone(440, 1, 0).empty());
  EXPECT_TRUE(synthesizeTone(4000, 1, 8000).empty()) << "at half the rate the pitch is lost";
  EXPECT_FALSE(synthesizeTone(3999, 1, 8000).empty());
}

}  // namespace
}  // namespace telva
