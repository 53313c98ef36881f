#pragma once
// The samples of a tone for a sound device: the game asks for a pitch and a number of clock ticks
// of 1/18.2 s (the PC's timer), and a device wants 16-bit samples at its own rate.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace telva {

constexpr double kClockTicksPerSecond = 18.2;
// The rate the terminal's sound output asks its device for.
constexpr int kToneSampleRate = 48000;

// How many samples `ticks` clock ticks last at `sampleRate`, rounded to the nearest sample.
std::size_t toneSampleCount(int ticks, int sampleRate);

// A sine of freqHz for `ticks` clock ticks, mono, at `sampleRate`, its peak at `volume` (0 to 1)
// of full scale. The first and last millisecond ramp in and out so the speaker does not click.
// Nothing (an empty buffer) for no ticks, no pitch, or a pitch at or above half the rate.
std::vector<std::int16_t> synthesizeTone(int freqHz, int ticks, int sampleRate,
                                         double volume = 0.3);

}  // namespace telva
