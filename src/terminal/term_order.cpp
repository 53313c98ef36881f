#include "terminal/term_order.hpp"

#include <algorithm>
#include <cstddef>

namespace telva::term {

namespace {

// Runs moved together when the order is improved: one or two (three found no shorter order for
// the cards of a cursor move).
constexpr int kLongestShift = 2;

// Moves the runs path[from] to path[from + length - 1] to the place before the k-th run of the
// rest of the path, where that saves bytes; says whether it did.
bool shiftShorter(std::vector<int>& path, const RunPaths& paths, int from, int length) {
  const int n = static_cast<int>(path.size());
  auto at = [&](int k) { return k < 0 || k >= n ? 0 : path[k]; };
  const int first = path[from], last = path[from + length - 1];
  const int before = at(from - 1), after = at(from + length);
  const int gap = paths.step(before, after) - paths.step(before, first) - paths.step(last, after);
  int best = 0, bestK = -1;
  for (int k = 0; k <= n - length; ++k) {
    if (k == from) continue;
    const int a = at(k - 1 < from ? k - 1 : k - 1 + length);
    const int b = at(k < from ? k : k + length);
    const int saved = gap + paths.step(a, first) + paths.step(last, b) - paths.step(a, b);
    if (saved < best) best = saved, bestK = k;
  }
  if (bestK < 0) return false;
  if (bestK < from)
    std::rotate(path.begin() + bestK, path.begin() + from, path.begin() + from + length);
  else
    std::rotate(path.begin() + from, path.begin() + from + length, path.begin() + bestK + length);
  return true;
}

// Improves a path by moving one run, or two in a row, elsewhere, while that saves bytes.
void shiftWhileShorter(std::vector<int>& path, const RunPaths& paths) {
  const int n = static_cast<int>(path.size());
  for (bool better = true; better;) {
    better = false;
    for (int length = 1; length <= kLongestShift && length < n; ++length)
      for (int from = 0; from + length <= n; ++from)
        better = shiftShorter(path, paths, from, length) || better;
  }
}

}  // namespace

std::vector<int> fewestBytesOrder(const RunPaths& paths, const std::vector<int>& rowOf) {
  const int n = static_cast<int>(rowOf.size());
  // Two first orders: back and forth along the rows (every other row of runs the other way
  // round), and always on to the nearest run.
  std::vector<std::vector<int>> seeds(2);
  for (int k = 0, rowsSeen = 0; k < n; ++rowsSeen) {
    int end = k;
    while (end < n && rowOf[end] == rowOf[k]) ++end;
    for (int m = 0; m < end - k; ++m) seeds[0].push_back(1 + (rowsSeen % 2 ? end - 1 - m : k + m));
    k = end;
  }
  std::vector<bool> taken(static_cast<std::size_t>(n) + 1, false);
  for (int from = 0; static_cast<int>(seeds[1].size()) < n;) {
    int nearest = 0;
    for (int j = 1; j <= n; ++j)
      if (!taken[j] && (nearest == 0 || paths.step(from, j) < paths.step(from, nearest)))
        nearest = j;
    taken[nearest] = true;
    seeds[1].push_back(nearest);
    from = nearest;
  }
  std::vector<int>& best = paths.of(seeds[1]) < paths.of(seeds[0]) ? seeds[1] : seeds[0];
  shiftWhileShorter(best, paths);
  return best;
}

}  // namespace telva::term
