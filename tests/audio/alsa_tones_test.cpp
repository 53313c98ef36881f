// The terminal's sound output on ALSA devices that need no sound card: ALSA's file device (every
// sample written lands in a file) and a device that does not exist (no card: the bell's case).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/audio_alsa.hpp"
#include "console/tone_synth.hpp"

namespace telva {
namespace {

std::vector<std::int16_t> readSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto low = static_cast<std::uint8_t>(bytes[2 * i]);
    const auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    samples[i] = static_cast<std::int16_t>(low | (high << 8));  // little-endian, as on this machine
  }
  return samples;
}

TEST(AlsaTones, EveryToneReachesTheDeviceInTheOrderAsked) {
  const std::string path = ::testing::TempDir() + "telva_tones.raw";
  std::remove(path.c_str());
  auto tones = AlsaTones::start("file:FILE=" + path + ",FORMAT=raw");
  ASSERT_NE(tones, nullptr);
  if (tones->waitUntilOpened() != AlsaTones::State::Ready)
    GTEST_SKIP() << "this ALSA has no file device";
  EXPECT_TRUE(tones->play(220, 1));
  tones->waitUntilQuiet();  // one at a time, so none is dropped as surplus
  EXPECT_TRUE(tones->play(440, 1));
  tones->waitUntilQuiet();
  EXPECT_TRUE(tones->play(880, 2));
  tones->waitUntilQuiet();
  EXPECT_EQ(tones->tonesWritten(), 3);
  EXPECT_EQ(tones->failure(), "");
  tones.reset();  // closes the device, so the file is complete

  std::vector<std::int16_t> want;
  for (const auto& [hz, ticks] : {std::pair{220, 1}, std::pair{440, 1}, std::pair{880, 2}}) {
    const std::vector<std::int16_t> one = synthesizeTone(hz, ticks, kToneSampleRate);
    want.insert(want.end(), one.begin(), one.end());
  }
  const std::vector<std::int16_t> got = readSamples(path);
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want) << "the device got other samples than the ones synthesized";
  std::remove(path.c_str());
}

TEST(AlsaTones, AMissingDeviceIsNotedQuietlySoTheBellTakesOver) {
  ::testing::internal::CaptureStderr();
  auto tones = AlsaTones::start("hw:CARD=TelvaNoSuchCard");
  ASSERT_NE(tones, nullptr);
  EXPECT_EQ(tones->waitUntilOpened(), AlsaTones::State::Unavailable);
  EXPECT_NE(tones->failure().find("TelvaNoSuchCard"), std::string::npos) << tones->failure();
  EXPECT_FALSE(tones->play(440, 1));
  EXPECT_EQ(tones->tonesWritten(), 0);
  tones.reset();
  // ALSA reports a missing card on standard error unless told not to: that is the game's screen.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(AlsaTones, StoppingWithTonesStillWaitingEndsTheWorker) {
  auto tones = AlsaTones::start("null");
  ASSERT_NE(tones, nullptr);
  if (tones->waitUntilOpened() != AlsaTones::State::Ready)
    GTEST_SKIP() << "this ALSA has no null device";
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(tones->play(880, 18));
  tones.reset();  // must not hang on the queue
}

}  // namespace
}  // namespace telva
