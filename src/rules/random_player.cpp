/*
 * Chooses moves for three measuring players, each driven by its own seeded generator state, so the
 * number and order of draws decide how a run repeats. The random and human-like ones gather the
 * slots the view accepts and pass a pick, or none, to playOrDraw; the noisy one hands each choice
 * to its random player or its base.
 */
#include "rules/random_player.hpp"

#include <array>

#include "rules/classic.hpp"
#include "rules/random.hpp"

namespace telva {

Decision RandomStrategy::choose(const TableView& view) {
  // Drawn even when no wild card is played, so a choice takes one step, or two when a card is
  // accepted.
  const Colour colour = kSuits[below(state_, static_cast<std::uint32_t>(kSuits.size()))];
  if (view.colourToName()) return NameColour{colour};
  std::array<int, kHandCapacity> accepted{};
  std::uint32_t count = 0;
  for (int i = 1; i <= view.hand().count && i <= kHandCapacity; ++i)
    if (view.verdict(i) == Verdict::Accepted) accepted[count++] = i;
  if (count == 0) return playOrDraw(view, std::nullopt, colour);
  return playOrDraw(view, accepted[below(state_, count)], colour);
}

Decision HumanLikeStrategy::choose(const TableView& view) {
  const HandCards& hand = view.hand();
  std::array<int, kSuits.size()> held{};
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (isCard(hand.cards[i]) && !isWildCode(hand.cards[i]))
      ++held[static_cast<int>(colourOf(hand.cards[i]))];
  // Ties go to the lower index, and a hand of only wild cards gives index 0. Counts are indexed by
  // the colour's value, so kSuits must be in that same order.
  std::size_t most = 0;
  for (std::size_t k = 1; k < held.size(); ++k)
    if (held[k] > held[most]) most = k;
  // The random pick may hit the same colour: the most held is named 0.8 + 0.2 / 4 = 85 % of the
  // time.
  const Colour colour = uniform(state_) < 0.2
                            ? kSuits[below(state_, static_cast<std::uint32_t>(kSuits.size()))]
                            : kSuits[most];
  if (view.colourToName()) return NameColour{colour};
  if (view.drawn() != TurnDraw::None) return playOrDraw(view, classicAfterDraw(view), colour);
  std::array<int, kHandCapacity> accepted{};
  std::uint32_t count = 0;
  int best = 0;
  int bestScore = -1;
  const std::optional<Colour> toFollow = view.currentColour();
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i) {
    if (view.verdict(i) != Verdict::Accepted) continue;
    accepted[count++] = i;
    const CardCode c = hand.cards[i];
    // The colour first (by points), then the same face, then a Wild, then a Wild Draw Four.
    const int score = isWildCode(c) ? (faceOf(c) == Face::Wild ? 2 : 1)
                      : toFollow && colourOf(c) == *toFollow ? 100 + points(faceOf(c))
                                                             : 10;
    // Strictly greater, so the lowest slot wins among equal scores.
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  if (count == 0) return playOrDraw(view, std::nullopt, colour);
  if (uniform(state_) < 1.0 / 7) return playOrDraw(view, accepted[below(state_, count)], colour);
  // A best score of 2 or less means only wild cards go. Coming after the one-in-seven pick, this
  // draws in 6/7 × 1/2 = 3/7 of such choices.
  if (bestScore <= 2 && uniform(state_) < 0.5) return Action{Draw{}};
  return playOrDraw(view, best, colour);
}

// Members initialise in declaration order: state_ must precede random_, which is seeded from its
// first step, and base_ must precede name_, which reads it. The base must not be null.
NoisyStrategy::NoisyStrategy(std::unique_ptr<Player> base, double noise, std::uint64_t seed)
    : base_(std::move(base)),
      noise_(noise),
      state_(seed),
      random_(splitMix(state_)),
      name_(std::string("noisy-").append(base_->name())) {}

Decision NoisyStrategy::choose(const TableView& view) {
  // 53 bits of the generator against P: P = 0 is never, P = 1 always.
  const double draw = uniform(state_);
  return draw < noise_ ? random_.choose(view) : base_->choose(view);
}

}  // namespace telva
