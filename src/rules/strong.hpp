#pragma once
// The strong computer. For every card it may play, and every colour it holds for a wild card
// (with the move it gives, for a card that gives one), and for drawing instead or, after its
// draw, for passing, it plays the hand on to its end many times over on tables made up from what
// it can see: the opponent's cards one of the hands the record of the hand makes likely (see
// OpponentBelief), the deck the cards that hand leaves unseen, shuffled. The opponent plays on in
// the classic order, its own side's next moves by a search over the tables (own_tree.hpp) and
// the rest by a policy learnt from its own decisions (playout_policy.hpp), on a cut-down copy of
// the table made for that. Every choice meets the same
// made-up tables, a batch at a time, and one that trails the leader by more than the noise drops
// out, so plain choices are settled quickly and close ones get the most tables. It sees the table
// through TableViews only, so it cannot peek at the opponent's cards or the deck; from one move to
// the next it keeps its random source and its belief, which follows the record on only while the
// record goes on from the one it read (a new hand's starts it afresh).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "rules/opponent_belief.hpp"
#include "rules/own_tree.hpp"
#include "rules/player.hpp"

namespace telva {

struct StrongSettings {
  int samples = 1500;       // made-up tables a choice is tried on at most
  int turnsAhead = 60;      // turns played on each before the cards left decide
  double cardWeight = 0.2;  // how much one card more or less in hand counts when not played out
  int fewestSamples = 48;   // tables every choice meets before any leaves the race
  double margin = 2.0;      // how many times the noise a choice must trail by to leave
  bool chains = true;       // a card that gives another move is weighed with that move
  bool holdBack = true;     // drawing instead of playing, and passing after a draw, are weighed
  bool ownOrder = true;     // it plays its own cards on by its own order (playout_order.hpp),
  bool learnt = true;       // or rather by the policy learnt from its decisions (playout_policy.hpp)
  BeliefSettings belief;    // the opponent's hands believed; none: only its colours not followed
  // Its own next moves with a choice in them searched over the tables (own_tree.hpp), at most;
  // how far the search strays from the learnt policy's odds to ways less tried; how much worse
  // than its node's mean a way not yet tried counts.
  int treeDepth = 2;
  double treeExplore = 0.5;
  double treeUntried = 0.1;
};

struct PlayOutState;
class TableMaker;

// Everything the strong computer keeps from one decision to the next, a plain value: its random
// source and what it believes of the opponent (the hand's believed cards and the habits learnt
// over the run). A strong computer given it back decides as the one it was read from.
struct StrongState {
  std::uint64_t random = 1;
  OpponentBelief belief;
  bool operator==(const StrongState&) const = default;
};

// Seconds from any fixed moment, never going back: what a deadline is measured by.
using ThinkingClock = std::function<double()>;
// The most a decision of the game's strong computer thinks, in seconds: well under the quarter
// of a second a move may keep the player waiting, on a loaded machine or a slow phone too. A run
// dealt from --seed sets none, so that it replays move for move.
inline constexpr double kGameThinkingSeconds = 0.08;

class StrongStrategy final : public Player {
 public:
  // The seed drives the made-up tables and the belief only: the same seed and the same views, in
  // the same order, give the same play.
  explicit StrongStrategy(std::uint64_t seed = 1, StrongSettings settings = {});
  // Starts the made-up tables afresh from `seed`, as a new strategy with it would.
  void reseed(std::uint64_t seed);
  // The seed it thinks with in a run dealt from `runSeed`: another number, from which the deal
  // cannot be made again.
  static std::uint64_t seedForRun(std::uint64_t runSeed);
  // Every decision ends once `seconds` have gone by on `clock`, checked between batches of
  // tables, after the fewest tables a race takes: thinking bounded by the clock whatever the
  // machine's load. Without one (the default) it does the same work every time, so that the same
  // seed plays the same hands. A clock that stands still (a test's) never cuts.
  void thinkWithin(double seconds, ThinkingClock clock);

  StrongState state() const { return {random_, belief_}; }
  void restore(const StrongState& state);

  std::string_view name() const override { return "strong"; }
  Decision choose(const TableView& view) override;

 private:
  struct Choice {
    enum class Kind : std::uint8_t { Card, Colour, Draw, Pass };
    Kind kind = Kind::Card;
    int slot = 0;                  // Card: the slot of the card
    int place = 0;                 // where the card sits on the play-out table
    std::optional<Colour> colour;  // the colour named with a wild card, or alone
    int nextPlace = -1;  // the card played in the move it gives, on the play-out table, if any
    std::optional<Colour> nextColour;
    // A choice with no move after it.
    static Choice of(Kind kind, int slot = 0, int place = 0, std::optional<Colour> colour = {}) {
      return Choice{kind, slot, place, colour, -1, std::nullopt};
    }
  };
  static constexpr int kMostChoices = kHandCapacity * 4 + 1;
  int cardChoices(const TableView& view, std::array<Choice, kMostChoices>& choices);
  Choice bestOf(const TableView& view, const Choice* choices, int count);
  Choice race(const TableView& view, TableMaker& maker, const Choice* choices, int count);
  double playOut(const PlayOutState& made, const std::array<std::uint8_t, 109>& deck, Side me,
                 const Choice& choice, int index);
  std::uint64_t nextRandom();
  // The colour for the wild card just played, weighed on its own.
  Colour colourFor(const TableView& view);

  bool pastDeadline() const;

  StrongSettings settings_;
  std::uint64_t random_;
  double budget_ = 0;  // seconds a decision may take; 0 for no deadline
  ThinkingClock clock_;
  double started_ = 0;  // the clock when the decision under way began
  std::vector<double> pairSums_;  // kept from move to move, so that a race allocates nothing
  OwnTree tree_;                  // its own next moves, searched: one decision's, then cleared
  // What it believes of the opponent's hand, brought up to the record at every move.
  OpponentBelief belief_;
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
