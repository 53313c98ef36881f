/*
 * Picks moves by chance from generator state kept in each player, so a seed and the same run of
 * views repeat the random picks.
 */
#include "rules/random_player.hpp"

#include <array>

#include "rules/classic.hpp"
#include "rules/random.hpp"

namespace telva {

Decision RandomStrategy::choose(const TableView& view) {
  // Drawn on every call, needed or not; moving it below a return would change the sequence a seed
  // gives.
  const Colour colour = kSuits[below(state_, static_cast<std::uint32_t>(kSuits.size()))];
  if (view.colourToName()) return NameColour{colour};
  std::array<int, kHandCapacity> accepted{};
  std::uint32_t count = 0;
  for (int i = 1; i <= view.hand().count && i <= kHandCapacity; ++i)
    if (view.verdict(i) == Verdict::Accepted) accepted[count++] = i;
  // An empty list must stop here: below(state_, 0) gives 0, and accepted[0] would still be 0, no
  // slot.
  if (count == 0) return playOrDraw(view, std::nullopt, colour);
  return playOrDraw(view, accepted[below(state_, count)], colour);
}

NoisyStrategy::NoisyStrategy(std::unique_ptr<Player> base, double noise, std::uint64_t seed)
    : base_(std::move(base)),
      noise_(noise),
      state_(seed),
      random_(splitMix(state_)),
      name_(std::string("noisy-").append(base_->name())) {}

Decision NoisyStrategy::choose(const TableView& view) {
  // 53 bits of the generator against P: P = 0 is never, P = 1 always.
  const double draw = static_cast<double>(splitMix(state_) >> 11) * 0x1.0p-53;
  return draw < noise_ ? random_.choose(view) : base_->choose(view);
}

}  // namespace telva
