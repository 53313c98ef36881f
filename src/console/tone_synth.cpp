/*
 * Turns a pitch and a length in clock ticks into 16-bit samples: toneSampleCount fixes the length,
 * and synthesizeTone fills it with a sine faded at both ends.
 */
#include "console/tone_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace telva {

std::size_t toneSampleCount(int ticks, int sampleRate) {
  if (ticks <= 0 || sampleRate <= 0) return 0;
  // One tick at 48000 is 48000 / 18.2 = 2637.4, so 2637 samples.
  return static_cast<std::size_t>(std::lround(ticks * sampleRate / kClockTicksPerSecond));
}

std::vector<std::int16_t> synthesizeTone(int freqHz, int ticks, int sampleRate, double volume) {
  const std::size_t count = toneSampleCount(ticks, sampleRate);
  // At half the rate or above a sine cannot be told from a lower one.
  if (count == 0 || freqHz <= 0 || 2 * static_cast<long>(freqHz) >= sampleRate) return {};
  const double peak = std::clamp(volume, 0.0, 1.0) * 32767.0;
  const double step = 2 * std::numbers::pi * freqHz / sampleRate;
  // Capped at half the tone so the two ramps cannot overlap: 48 samples at 48000. A one-sample
  // tone gets ramp 0, which also keeps the division below from running.
  const std::size_t ramp =
      std::min<std::size_t>(static_cast<std::size_t>(sampleRate / 1000), count / 2);
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    double gain = 1.0;
    const std::size_t fromEdge = std::min(i, count - 1 - i);
    if (fromEdge < ramp) gain = static_cast<double>(fromEdge) / static_cast<double>(ramp);
    samples[i] = static_cast<std::int16_t>(std::lround(peak * gain * std::sin(step * i)));
  }
  return samples;
}

}  // namespace telva
