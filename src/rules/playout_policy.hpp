#pragma once
// A play-out policy learnt from the strong computer's own decisions: every card it may play falls
// in a class (what the card is, whether it follows by colour or by face, how many cards the
// opponent holds, how many of the colour it leads into it keeps), each class has a score, and the
// card of the best score is played, a number card's points adding a little; drawing instead has a
// score of its own by the opponent's count. The scores come from a fit of which card the strong
// computer chose among those it could play (bench/strong_distill.cpp, over hands against the
// classic computer) and are compiled in as data (playout_policy_data.hpp).

#include <bit>
#include <cstdint>

#include "rules/hand_index.hpp"

namespace telva {

// The card's kind: a number, Skip, Reverse or Draw Two, each by colour or by face; a Wild; a Wild
// Draw Four.
inline constexpr int kPolicyKinds = 10;
inline constexpr int kPolicyCardClasses = kPolicyKinds * 4 * 4 * 4;
// And a draw, by the opponent's count and its own.
inline constexpr int kPolicyClasses = kPolicyCardClasses + 16;

inline int policyOpponentBucket(int opponentCount) {
  return opponentCount <= 1 ? 0 : opponentCount == 2 ? 1 : opponentCount <= 4 ? 2 : 3;
}

// Its own count before it plays: two (it goes down to one), three, four or five, more.
inline int policyOwnBucket(int count) {
  return count <= 2 ? 0 : count == 3 ? 1 : count <= 5 ? 2 : 3;
}

// The class of the card at `place`, which the rules accept on `inPlay` with `colour` to follow.
inline int policyClass(const HandIndex& h, int place, std::uint8_t colour, int opponentCount) {
  const std::uint8_t card = h.cards[place];
  const std::uint8_t face = kFacts.face[card];
  const std::uint8_t own = kFacts.colour[card];
  int kind = 0;
  int keeps = 0;  // cards of the colour it leads into, left after this one
  if (own == kNoColour) {
    kind = face == faceCode(Face::Wild) ? 8 : 9;
    int most = 0;
    for (int c = 0; c < 4; ++c) most = std::max<int>(most, h.ofColour[c]);
    keeps = most;
  } else {
    const int group = face <= faceCode(Face::N9)        ? 0
                      : face == faceCode(Face::Skip)    ? 1
                      : face == faceCode(Face::Reverse) ? 2
                                                        : 3;
    kind = group * 2 + (own == colour ? 0 : 1);
    keeps = h.ofColour[own] - 1;
  }
  return ((kind * 4 + policyOpponentBucket(opponentCount)) * 4 + std::min(keeps, 3)) * 4 +
         policyOwnBucket(h.count());
}

inline int policyDrawClass(int count, int opponentCount) {
  return kPolicyCardClasses + policyOpponentBucket(opponentCount) * 4 + policyOwnBucket(count);
}

// A number card's points, the one feature beside the class.
constexpr int policyPoints(std::uint8_t card) {
  return kFacts.face[card] <= faceCode(Face::N9) ? kFacts.points[card] : 0;
}

}  // namespace telva

// The scores: kPolicyScore by class and kPolicyPointsScore.
#include "rules/playout_policy_data.hpp"

namespace telva {

// By card code: where its kind's classes start (followed by colour; by face one kind on) and its
// points' score.
inline constexpr std::array<std::int16_t, kDeckSize + 1> kPolicyKindStart = [] {
  std::array<std::int16_t, kDeckSize + 1> start{};
  for (int c = 1; c <= kDeckSize; ++c) {
    const std::uint8_t face = kFacts.face[c];
    const int kind = face == faceCode(Face::Wild)           ? 8
                     : face == faceCode(Face::WildDrawFour) ? 9
                     : face <= faceCode(Face::N9)           ? 0
                     : face == faceCode(Face::Skip)         ? 2
                     : face == faceCode(Face::Reverse)      ? 4
                                                            : 6;
    start[c] = static_cast<std::int16_t>(kind * 64);
  }
  return start;
}();
inline constexpr std::array<float, kDeckSize + 1> kPolicyPointScore = [] {
  std::array<float, kDeckSize + 1> score{};
  for (int c = 1; c <= kDeckSize; ++c)
    score[c] = kPolicyPointsScore * static_cast<float>(policyPoints(static_cast<std::uint8_t>(c)));
  return score;
}();

// The place of the card the learnt policy plays from `h` on `inPlay` (0 for none) with `colour`
// to follow (kNoColour for none), the opponent holding `opponentCount` cards; -1 to draw, when
// nothing follows or drawing scores above every card that does (never with a full hand).
inline int learntPlace(const HandIndex& h, std::uint8_t colour, std::uint8_t inPlay,
                       int opponentCount) {
  const std::uint64_t legal = playableMask(h, colour, inPlay);
  if (legal == 0) return -1;
  // The classes of one position differ only in the card's kind and what it keeps: the rest of
  // the index, and each card's kind and points, are worked out once (policyClass is the same).
  constexpr int kKindStep = 64;
  constexpr int kKeepsStep = 4;
  const float* scores =
      kPolicyScore.data() + policyOpponentBucket(opponentCount) * 16 + policyOwnBucket(h.count());
  int best = -1;
  float top = 0;
  int most = -1;
  for (std::uint64_t m = legal; m != 0; m &= m - 1) {
    const int place = std::countr_zero(m);
    const std::uint8_t card = h.cards[place];
    const std::uint8_t own = kFacts.colour[card];
    int at = kPolicyKindStart[card];
    if (own == kNoColour) {
      if (most < 0) {
        most = 0;
        for (int c = 0; c < 4; ++c) most = std::max<int>(most, h.ofColour[c]);
      }
      at += std::min(most, 3) * kKeepsStep;
    } else {
      at += (own == colour ? 0 : kKindStep) + std::min(h.ofColour[own] - 1, 3) * kKeepsStep;
    }
    const float score = scores[at] + kPolicyPointScore[card];
    if (best < 0 || score > top) {
      best = place;
      top = score;
    }
  }
  if (h.count() < kHandCapacity && kPolicyScore[policyDrawClass(h.count(), opponentCount)] > top)
    return -1;
  return best;
}

// The learnt policy's score of the card at `place` (which the rules accept), and of a draw: what
// learntPlace() compares, one at a time.
inline float learntScore(const HandIndex& h, int place, std::uint8_t colour, int opponentCount) {
  return kPolicyScore[policyClass(h, place, colour, opponentCount)] +
         kPolicyPointScore[h.cards[place]];
}
inline float learntDrawScore(int count, int opponentCount) {
  return kPolicyScore[policyDrawClass(count, opponentCount)];
}

}  // namespace telva
