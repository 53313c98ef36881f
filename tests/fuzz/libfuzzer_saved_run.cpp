// The saved run's reader for libFuzzer (clang -fsanitize=fuzzer): a broken promise aborts, so
// libFuzzer keeps the input. Built and run by scripts/fuzz-saved-run; with
// TELVA_SAVED_RUN_SEEDS=DIR it first writes its seed runs into DIR, the corpus it then reads.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/saved_run_fuzz.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("TELVA_SAVED_RUN_SEEDS")) {
    int n = 0;
    for (const std::string& seed : telva::fuzz::savedRunSeeds())
      std::ofstream(std::string(dir) + "/seed-" + std::to_string(++n), std::ios::binary) << seed;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const telva::fuzz::SavedRunVerdict v = telva::fuzz::fuzzSavedRun(data, size);
  if (!v.problem.empty()) {
    std::fprintf(stderr, "telva saved-run fuzz: %s\n", v.problem.c_str());
    std::abort();
  }
  return 0;
}
