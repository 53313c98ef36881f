// The sound output of a build without ALSA: every device is missing, so the terminal's bell
// stands in for every tone, and the reason says why.

#include <gtest/gtest.h>

#include <string>

#include "terminal/audio_alsa.hpp"

namespace telva {
namespace {

TEST(NoAlsaTones, NoDeviceOpensSoTheBellTakesOver) {
  auto tones = AlsaTones::start();
  ASSERT_NE(tones, nullptr);
  EXPECT_EQ(tones->state(), AlsaTones::State::Unavailable);
  EXPECT_EQ(tones->waitUntilOpened(), AlsaTones::State::Unavailable);
  EXPECT_FALSE(tones->play(440, 1));
  tones->waitUntilQuiet();
  EXPECT_EQ(tones->tonesWritten(), 0);
  EXPECT_NE(tones->failure().find("\"default\""), std::string::npos) << tones->failure();
  EXPECT_NE(tones->failure().find("no ALSA"), std::string::npos) << tones->failure();
}

}  // namespace
}  // namespace telva
