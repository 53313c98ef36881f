// The fuzz target for libFuzzer (clang -fsanitize=fuzzer): a broken invariant aborts, so libFuzzer
// saves the input; at exit the keys and hands played by all inputs are printed.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_game.hpp"

namespace {

long gInputs = 0;
long gKeys = 0;
long gHands = 0;

void printTotals() {
  std::fprintf(stderr, "telva fuzz totals: %ld inputs, %ld keys, %ld hands played\n", gInputs,
               gKeys, gHands);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(printTotals);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const telva::fuzz::FuzzResult r = telva::fuzz::fuzzOneInput(data, size);
  ++gInputs;
  gKeys += r.keys;
  gHands += r.hands;
  if (!r.problem.empty()) {
    std::fprintf(stderr, "telva fuzz: %s (after %ld keys, %d hands)\n", r.problem.c_str(), r.keys,
                 r.hands);
    std::abort();
  }
  return 0;
}
