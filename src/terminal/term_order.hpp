#pragma once
// The order the frame encoder writes a pass's runs of cells in: the one whose cursor moves take
// the fewest bytes it finds, from two first orders each bettered by moving runs elsewhere.

#include <vector>

namespace telva::term {

inline constexpr int kFarMove = 1 << 20;  // a move the terminal cannot make

// The bytes of the moves between runs, numbered from 1: step(i, j) from the end of run i to run
// j, with 0 for the cursor as it is (as i) and for what comes after the last run (as j).
struct RunPaths {
  int nodes;  // runs and one
  std::vector<int> bytes;
  int step(int from, int to) const { return bytes[from * nodes + to]; }
  int of(const std::vector<int>& path) const {
    int total = step(path.back(), 0);
    for (std::size_t k = 0; k < path.size(); ++k) total += step(k ? path[k - 1] : 0, path[k]);
    return total;
  }
};

// An order of the runs 1..n, run k on row rowOf[k - 1] (the runs in order of rows), whose moves
// take few bytes: back and forth along the rows, or always on to the nearest run, whichever is
// shorter, then bettered by moving one run, or two in a row, elsewhere while that saves bytes.
std::vector<int> fewestBytesOrder(const RunPaths& paths, const std::vector<int>& rowOf);

}  // namespace telva::term
