#pragma once
// The saved run's reader as a fuzz target: any bytes are read without a crash, and a text it
// accepts is exactly one the writer gives (written again, the same bytes; read again, the same
// run). Each input is read as it is and again with its checksum made to fit, so that the fuzzer
// gets past the checksum to the fields and the checks of the state behind them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace telva::fuzz {

struct SavedRunVerdict {
  std::string problem;  // empty when the reader kept its promises
  int read = 0;         // of the two readings, those that gave a run
};

SavedRunVerdict fuzzSavedRun(const std::uint8_t* data, std::size_t size);

// `text` with its last line a checksum of all before it (a line added where it has none).
std::string withFittingChecksum(std::string_view text);

// Saved runs to start from: runs in a hand at each of its phases, one whose deck came round,
// one at "Play again?".
std::vector<std::string> savedRunSeeds();

}  // namespace telva::fuzz
