#pragma once
// The strong computer. For every card it may play, and every colour it holds for a wild card,
// it plays the hand on many times over on tables made up from what it can see: the opponent's
// cards drawn from those it has not seen played or in its own hand (none of a colour the opponent
// did not follow), the deck from what is left. Both sides play on in the classic order, on a
// cut-down copy of the table made for that; a hand won counts one, a hand still going when the
// turns run out counts by who holds fewer cards. It plays the choice that did best over the same
// made-up tables, trying the better half of the choices on more tables round by round. It sees
// the table through a TableView only, so it cannot peek at the opponent's cards or the deck.

#include <array>
#include <cstdint>
#include <optional>

#include "rules/strategy.hpp"

namespace telva {

struct StrongSettings {
  int samples = 100;        // made-up tables a choice is tried on, on average
  int turnsAhead = 16;      // turns played on each before the cards left decide
  double cardWeight = 0.2;  // how much one card more or less in hand counts when not played out
};

struct PlayOutState;

class StrongStrategy final : public Strategy {
 public:
  // The seed drives the made-up tables only: the same seed and the same views give the same play.
  explicit StrongStrategy(std::uint64_t seed = 1, StrongSettings settings = {});
  // Starts the made-up tables afresh from `seed`, as a new strategy with it would.
  void reseed(std::uint64_t seed);

  std::string_view name() const override { return "strong"; }
  std::optional<int> chooseCard(const TableView& view) override;
  Colour chooseColour(const TableView& view) override;

 private:
  struct Choice {
    int slot = 0;   // 0: the card is already in play (a drawn wild card), only the colour is left
    int place = 0;  // where the card sits on the play-out table
    std::optional<Colour> colour;
  };
  Choice bestOf(const TableView& view, const Choice* choices, int count);
  double playOut(const PlayOutState& made, const std::array<std::uint8_t, 109>& deck, Side me,
                 const Choice& choice) const;
  std::uint64_t nextRandom();

  StrongSettings settings_;
  std::uint64_t random_;
  // The colour decided together with a wild card, for the call that asks for it next.
  std::optional<Colour> pendingColour_;
  CardCode pendingCard_ = 0;
};

// A hand played on from `table` by the classic order on both sides, `first` to move, on the
// strong computer's cut-down table: it must end as the game's own rules and classic play would.
struct ClassicPlayOut {
  bool finished = false;
  Side winner = Side::Player;
  int points = 0;
  int turns = 0;
  std::array<int, 2> left{};  // cards in each hand at the end, by Side
};
ClassicPlayOut classicPlayOut(const Table& table, Side first, int maxTurns);

}  // namespace telva
