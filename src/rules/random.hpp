#pragma once
// The game's random source: the same sequence for a seed on every machine, so a seeded run can
// be replayed and a headless run deals the same hands as the game.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace telva {

// A small, fast generator for the computer's own choices (its made-up tables, a random player's
// cards): SplitMix64, one step a number.
inline std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// A uniform number below n (n at most 2^32) from one step of the generator.
inline std::uint32_t below(std::uint64_t& state, std::uint32_t n) {
  const std::uint64_t r = splitMix(state) >> 32;
  return static_cast<std::uint32_t>((r * n) >> 32);
}

// A uniform number in [0, 1) from one step of the generator: its top 53 bits.
inline double uniform(std::uint64_t& state) {
  return static_cast<double>(splitMix(state) >> 11) * 0x1.0p-53;
}

// The 64-bit Mersenne Twister (the standard library's mt19937_64, number for number), written out
// so that its state is read and written without the library's streams, whose locale machinery is
// most of the web page's code otherwise.
class Twister64 {
 public:
  static constexpr std::size_t kWords = 312;
  explicit Twister64(std::uint64_t value = 0) { seed(value); }
  void seed(std::uint64_t value);
  std::uint64_t operator()() {
    if (place >= kWords) twist();
    std::uint64_t z = words[place++];
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
    z ^= (z << 37) & 0xFFF7EEE000000000ULL;
    return z ^ (z >> 43);
  }
  bool operator==(const Twister64& other) const = default;

  // The words and the place in them: the next number comes from words[place], and a place of
  // kWords makes the next number twist all the words first.
  std::array<std::uint64_t, kWords> words{};
  std::size_t place = kWords;

 private:
  void twist();
};

class UnitRandom {
 public:
  // 53 random bits scaled into [0, 1).
  double next() {
    stateText_.clear();
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
  }
  void seed(std::uint64_t seed) {
    stateText_.clear();
    engine_.seed(seed);
  }
  // The generator's whole state as text, to keep a run: its 312 words and its place among them
  // (from 1 to 312), in decimal with a space between, as GNU's C++ library writes the standard
  // generator; and set back from such text exactly, or from the 312 words alone (as LLVM's library
  // writes it, and so the page kept it before: the last 312 words made, oldest first, which is the
  // same state at the place 312). False, and nothing changed, for any other text, and for the
  // state of no seeded generator (all its words zero).
  std::string state() const;
  bool setState(std::string_view text);
  bool operator==(const UnitRandom& other) const { return engine_ == other.engine_; }

 private:
  Twister64 engine_{0};
  // The state as text, kept until the generator moves: a run is saved at every decision, and
  // its random source moves only when a game is dealt.
  mutable std::string stateText_;
};

}  // namespace telva
