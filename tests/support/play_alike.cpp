/*
 * Plays two hands in step and reports where they first part. One random state, started from the
 * seed, drives someAction, so a reported step can be reached again with the same arguments. Events
 * are compared as text, which also makes the message, and the parts are compared once at the end.
 */
#include "support/play_alike.hpp"

#include <algorithm>

#include "rules/random.hpp"

namespace telva::testing {

namespace {

std::string side(Side s) {
  return s == Side::Player ? "player" : "computer";
}

// One overload for each kind of event: std::visit does not compile if a kind has none.
struct EventWords {
  std::string operator()(const CardPlayed& e) const {
    return "played " + side(e.side) + " " + std::to_string(e.slot) + " " + std::to_string(e.card);
  }
  std::string operator()(const ColourNamed& e) const {
    return "named " + side(e.side) + " " + std::to_string(static_cast<int>(e.colour));
  }
  std::string operator()(const DrawStarted& e) const { return "draw " + side(e.side); }
  std::string operator()(const DeckRenewed&) const { return "renewed"; }
  std::string operator()(const CardDrawn& e) const {
    return "drawn " + side(e.side) + (e.took ? " took" : " full") + (e.penalty ? " penalty" : "");
  }
  std::string operator()(const PenaltyCard& e) const {
    return "penalty card " + side(e.drawer) + " " + std::to_string(e.cards);
  }
  std::string operator()(const PenaltyTaken& e) const {
    return "penalty taken " + side(e.drawer) + " " + std::to_string(e.cards) +
           (e.afterWild ? " after wild" : "");
  }
  std::string operator()(const Passed& e) const { return "passed " + side(e.side); }
  std::string operator()(const HandOver& e) const {
    return "over " + side(e.winner) + " " + std::to_string(e.points);
  }
};

}  // namespace

std::string eventText(const Event& event) {
  return std::visit(EventWords{}, event);
}

// The hand must offer at least one action. With a hoard of 0 the first test draws no random
// number; when neither drawing nor passing is legal, the choice falls through to the even pick
// below.
Action someAction(const HandState& hand, std::uint64_t& state, double hoard) {
  const Actions legal = hand.legalActions();
  if (hoard > 0 && uniform(state) < hoard) {
    for (const Action& a : legal)
      if (std::holds_alternative<Draw>(a) || std::holds_alternative<Pass>(a)) return a;
  }
  return legal.begin()[below(state, static_cast<std::uint32_t>(legal.size()))];
}

// Both hands are copies, so the caller's stay as they were. With moves at 0 only the parts are
// compared.
std::string playOnAlike(HandState a, HandState b, std::uint64_t seed, int moves, double hoard) {
  std::uint64_t state = seed;
  for (int step = 0; step < moves && !a.over(); ++step) {
    const Actions la = a.legalActions();
    const Actions lb = b.legalActions();
    // The sizes are compared first because std::equal reads as many entries of the second list as
    // the first one has.
    if (la.size() != lb.size() || !std::equal(la.begin(), la.end(), lb.begin()))
      return "the actions offered differ at step " + std::to_string(step);
    const Action action = someAction(a, state, hoard);
    const Events ea = a.apply(action);
    const Events eb = b.apply(action);
    if (ea.size() != eb.size()) return "the events differ at step " + std::to_string(step);
    for (int i = 0; i < ea.size(); ++i)
      if (eventText(ea[i]) != eventText(eb[i]))
        return "at step " + std::to_string(step) + ": " + eventText(ea[i]) + " against " +
               eventText(eb[i]);
  }
  // Catches a difference that no offered action or event has shown.
  if (!(a.parts() == b.parts())) return "the hands differ after playing on";
  return "";
}

}  // namespace telva::testing
