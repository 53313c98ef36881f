#pragma once
// The strong computer. For every card it may play, and every colour it holds for a wild card,
// it plays the hand on many times over on tables made up from what it can see: the opponent's
// cards drawn from those it has not seen played or in its own hand (none of a colour the opponent
// did not follow), the deck from what is left. Both sides play on in the classic order for a
// while; a hand won counts one, a hand still going counts by who holds fewer cards. It plays the
// choice that did best over the same made-up tables, trying the better half of the choices on
// more tables round by round. It sees the table through a TableView only, so it cannot peek at
// the opponent's cards or the deck.

#include <cstdint>
#include <optional>

#include "rules/strategy.hpp"

namespace telva {

struct StrongSettings {
  int samples = 100;        // made-up tables a choice is tried on, on average
  int turnsAhead = 16;      // turns played on each before the cards left decide
  double cardWeight = 0.2;  // how much one card more or less in hand counts when not played out
};

class StrongStrategy final : public Strategy {
 public:
  // The seed drives the made-up tables only: the same seed and the same views give the same play.
  explicit StrongStrategy(std::uint64_t seed = 1, StrongSettings settings = {});

  std::string_view name() const override { return "strong"; }
  std::optional<int> chooseCard(const TableView& view) override;
  Colour chooseColour(const TableView& view) override;

 private:
  struct Choice {
    int slot = 0;  // 0: the card is already in play (a drawn wild card), only the colour is left
    std::optional<Colour> colour;
  };
  Choice bestOf(const TableView& view, const Choice* choices, int count);
  double playOut(const Table& made, Side me, const Choice& choice) const;
  std::uint64_t nextRandom();

  StrongSettings settings_;
  std::uint64_t random_;
  // The colour decided together with a wild card, for the call that asks for it next.
  std::optional<Colour> pendingColour_;
  CardCode pendingCard_ = 0;
};

}  // namespace telva
