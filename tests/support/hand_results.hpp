#pragma once
// Finished hands as the record and the tally are told them.

#include "rules/hand_loop.hpp"

namespace telva::testing {

inline HandResult handWonBy(Side winner, int points) {
  HandResult r;
  r.finished = true;
  r.winner = winner;
  r.points = points;
  return r;
}
inline HandResult won(int points) {
  return handWonBy(Side::Player, points);
}
inline HandResult lost(int points) {
  return handWonBy(Side::Computer, points);
}

}  // namespace telva::testing
