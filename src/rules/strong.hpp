#pragma once
// The strong computer. For every card it may play, and every colour it holds for a wild card
// (with the move it gives, for a card that gives one), it plays the hand on to its end many
// times over on tables made up from what it can see: the opponent's cards drawn from those it
// has not seen played or in its own hand, the deck from what is left. The made-up hands agree
// with what the opponent showed: none of a colour it did not follow, nothing that follows a card
// it drew on and passed, and the card it played on ours the one the classic order would play
// from such a hand. Both sides play on in the classic order, on a cut-down copy of the table made
// for that. Every choice meets the same made-up tables, a batch at a time, and one that trails
// the leader by more than the noise drops out, so plain choices are settled quickly and close
// ones get the most tables. It sees the table through TableViews only, so it cannot peek at the
// opponent's cards or the deck; it remembers the last one it moved on.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/player.hpp"

namespace telva {

struct StrongSettings {
  int samples = 2000;        // made-up tables a choice is tried on at most
  int turnsAhead = 400;      // turns played on each before the cards left decide
  double cardWeight = 0.2;   // how much one card more or less in hand counts when not played out
  int fewestSamples = 48;    // tables every choice meets before any leaves the race
  double margin = 2.0;       // how many times the noise a choice must trail by to leave
  bool chains = true;        // a card that gives another move is weighed with that move
  bool readOpponent = true;  // made-up hands agree with how the opponent moved on our card
};

struct PlayOutState;
class TableMaker;

// What the opponent did since our last move, as far as the table shows it.
struct OpponentMove {
  enum class Kind : std::uint8_t {
    Unknown,
    DrewAndPassed,  // it drew on our card and passed
    PlayedOne,      // it played one card on ours, a number or a Wild, and the move came back
  };
  Kind kind = Kind::Unknown;
  CardCode before = 0;  // the card in play it moved on, ours
  std::optional<Colour> colourBefore;
  CardCode played = 0;  // PlayedOne: its card, and the colour it named for a Wild
  std::optional<Colour> named;
};

class StrongStrategy final : public Player {
 public:
  // The seed drives the made-up tables only: the same seed and the same views give the same play.
  explicit StrongStrategy(std::uint64_t seed = 1, StrongSettings settings = {});
  // Starts the made-up tables afresh from `seed`, as a new strategy with it would.
  void reseed(std::uint64_t seed);

  std::string_view name() const override { return "strong"; }
  Decision choose(const TableView& view) override;

 private:
  struct Choice {
    int slot = 0;   // 0: the card is already in play (a drawn wild card), only the colour is left
    int place = 0;  // where the card sits on the play-out table
    std::optional<Colour> colour;
    int nextPlace = -1;  // the card played in the move it gives, on the play-out table, if any
    std::optional<Colour> nextColour;
  };
  Choice bestOf(const TableView& view, const Choice* choices, int count);
  Choice race(const TableView& view, TableMaker& maker, const Choice* choices, int count);
  double playOut(const PlayOutState& made, const std::array<std::uint8_t, 109>& deck, Side me,
                 const Choice& choice) const;
  std::uint64_t nextRandom();
  OpponentMove opponentMove(const TableView& view) const;
  Action afterDraw(const TableView& view);
  // The colour for the wild card just played, weighed on its own.
  Colour colourFor(const TableView& view);

  StrongSettings settings_;
  std::uint64_t random_;
  std::vector<double> pairSums_;
  // The table as our last move left it: the record's length, the card in play and its colour,
  // the opponent's count (a length of -1: nothing yet).
  struct AfterOurMove {
    int played = -1;
    CardCode card = 0;
    std::optional<Colour> colour;
    int opponentCount = 0;
  } afterOurMove_;
  // What the opponent's last move told, kept through our moves that leave its hand alone.
  OpponentMove read_;  // kept from move to move, so that a race allocates nothing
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
