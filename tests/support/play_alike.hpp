#pragma once
// Two hands that should be one and the same, played on side by side with the same actions: for
// tests that a hand set back from its parts (a saved run read again) is the hand it was.

#include <cstdint>
#include <string>

#include "rules/hand.hpp"

namespace telva::testing {

// An event as text, every field of it.
std::string eventText(const Event& event);

// Plays `a` and `b` on with the same actions, chosen at random from `seed` among the legal ones
// (drawing and passing with `hoard`, the chance of keeping cards), for at most `moves` actions
// or to the end of the hand; empty when both offered the same actions and told the same events
// at every step and ended with the same parts, else the first difference.
std::string playOnAlike(HandState a, HandState b, std::uint64_t seed, int moves = 400,
                        double hoard = 0.0);

// A random legal action of the hand, as playOnAlike chooses them.
Action someAction(const HandState& hand, std::uint64_t& state, double hoard);

}  // namespace telva::testing
