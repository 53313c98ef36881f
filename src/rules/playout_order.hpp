#pragma once
// The order the strong computer expects of itself when it plays a hand on in its thinking: the
// classic order, bettered where the better play measured better (as a player on its own, 51.9 %
// of 400,000 hands against classic, and 66.9 % instead of 65.2 % when the strong computer plays
// its own cards by it in the play-outs, over 12,000 hands):
//  a word card of the colour (Skip, Reverse or Draw Two: each gives another move) first, else the
//  card of the colour worth the most points; a Draw Two on a Draw Two; a card of the same face,
//  into the colour it holds the most of; a Wild Draw Four; a Wild.
// The opponent is still taken to play the classic order (OpponentBelief reads it by that).

#include <bit>
#include <cstdint>

#include "rules/hand_index.hpp"

namespace telva {

// The place of the card to play on `inPlay` (0 for none) with `colour` to follow (kNoColour for
// none), or -1 to draw.
inline int ownPlace(const HandIndex& h, std::uint8_t colour, std::uint8_t inPlay) {
  const auto lowest = [](std::uint64_t mask) { return std::countr_zero(mask); };
  const std::uint64_t ofColour = colour != kNoColour ? h.colour[colour] : 0;
  if (ofColour != 0) {
    const std::uint64_t words = ofColour & (h.face[faceCode(Face::Reverse)] |
                                            h.face[faceCode(Face::Skip)] |
                                            h.face[faceCode(Face::DrawTwo)]);
    if (words != 0) return lowest(words);
    int best = lowest(ofColour);
    for (std::uint64_t m = ofColour & (ofColour - 1); m != 0; m &= m - 1)
      if (kFacts.points[h.cards[lowest(m)]] > kFacts.points[h.cards[best]]) best = lowest(m);
    return best;
  }
  const std::uint64_t drawTwos = h.face[faceCode(Face::DrawTwo)];
  if (kFacts.face[inPlay] == faceCode(Face::DrawTwo) && drawTwos != 0) return lowest(drawTwos);
  if (inPlay != 0 && kFacts.colour[inPlay] != kNoColour) {
    const std::uint64_t alike = h.face[kFacts.face[inPlay]];
    if (alike != 0) {
      int best = lowest(alike);
      for (std::uint64_t m = alike & (alike - 1); m != 0; m &= m - 1)
        if (h.ofColour[kFacts.colour[h.cards[lowest(m)]]] >
            h.ofColour[kFacts.colour[h.cards[best]]])
          best = lowest(m);
      return best;
    }
  }
  if (h.face[faceCode(Face::WildDrawFour)] != 0) return lowest(h.face[faceCode(Face::WildDrawFour)]);
  if (h.face[faceCode(Face::Wild)] != 0) return lowest(h.face[faceCode(Face::Wild)]);
  return -1;
}

}  // namespace telva
