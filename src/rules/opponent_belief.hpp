#pragma once
// What the strong computer believes the opponent holds, read from the hand's record: many hands
// it might hold, each dealt and drawn at random from the cards the strong computer has not seen,
// taken through every move of the hand as the opponent made it and weighed by how likely that
// move was from that hand, for a player who mostly plays the classic order and now and then any
// card it may. A hand that makes the moves seen unlikely fades; one that makes them likely is
// copied, and its copies part again at the opponent's next draw. Only the record both sides saw
// is read: the opponent's cards and the deck's order never reach it.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "rules/hand_index.hpp"
#include "rules/player.hpp"

namespace telva {

// A set of card codes, 1..108.
class CardSet {
 public:
  bool has(int card) const { return (bits_[card >> 6] >> (card & 63) & 1U) != 0; }
  void add(int card) { bits_[card >> 6] |= std::uint64_t{1} << (card & 63); }
  void remove(int card) { bits_[card >> 6] &= ~(std::uint64_t{1} << (card & 63)); }
  int count() const { return std::popcount(bits_[0]) + std::popcount(bits_[1]); }
  // The n-th card of the set in order of code, from 0; there must be one.
  int nth(int n) const;
  // A card of the set picked at random; the set must not be empty.
  int any(std::uint64_t& random) const;
  // f(card) for every card of the set, in order of code.
  template <typename F>
  void forEach(F f) const {
    for (int w = 0; w < 2; ++w)
      for (std::uint64_t b = bits_[w]; b != 0; b &= b - 1) f(w * 64 + std::countr_zero(b));
  }
  bool operator==(const CardSet&) const = default;

 private:
  std::array<std::uint64_t, 2> bits_{};
};

struct BeliefSettings {
  int hands = 512;             // hands believed at once
  double noise = 0.1;          // how often the opponent is taken to play any card it may
  double drawWithCard = 0.02;  // how likely a draw is while it holds a card it may play
  // The two above learnt from the opponent's moves over the run, starting from them; false:
  // they stay as set.
  bool learn = true;
  bool operator==(const BeliefSettings&) const = default;
};

// How the opponent has played over the run: for each of a few rates it might play by (how often
// it leaves the classic order, names another colour than the classic one, draws while holding a
// card that goes), how likely every move it made was at that rate, over the hands believed at
// the time. The rates the belief weighs moves by are those the moves make likely, starting from
// the settings' own. The same opponent is met hand after hand, so this outlives each hand's
// belief.
struct OpponentHabits {
  static constexpr std::array<double, 8> kNoises = {0.02, 0.05, 0.1, 0.2, 0.35, 0.5, 0.7, 0.9};
  static constexpr std::array<double, 5> kDraws = {0.005, 0.02, 0.05, 0.15, 0.3};
  // The log-likelihood of the moves seen, at each rate.
  std::array<double, kNoises.size()> playFit{};
  std::array<double, kNoises.size()> colourFit{};
  std::array<double, kDraws.size()> drawFit{};
  long moves = 0;  // moves read
  double noise(const BeliefSettings& s) const;
  double colourNoise(const BeliefSettings& s) const;
  double drawWithCard(const BeliefSettings& s) const;
  bool operator==(const OpponentHabits&) const = default;
};

class OpponentBelief {
 public:
  struct Hand {
    HandIndex cards;  // in order of arrival, as the classic order reads them
    CardSet unseen;   // the cards neither side holds or has played: the deck's
    double weight = 1;
    int drawnPlace = -1;  // the card of its turn's draw, while it may still play it
    bool operator==(const Hand&) const = default;
  };

  explicit OpponentBelief(const BeliefSettings& settings = {}) : settings_(settings) {}
  // Brings the belief up to the view's record: on from where it stood when the record goes on
  // from the one it last read (the same hand, further on), else afresh from the record's start,
  // with random numbers from `random`. False, and nothing believed, where the record cannot be
  // read: there is none, the deck has come round (cards then come again, and the record no
  // longer tells which are out), or it cannot be followed.
  bool follow(const TableView& view, std::uint64_t& random);
  bool usable() const { return usable_; }
  // A hand drawn by its weight.
  const Hand& pick(std::uint64_t& random) const;
  // Every hand believed, with its weight.
  const std::vector<Hand>& hands() const { return hands_; }
  // What it has learnt of the opponent's play over the run.
  const OpponentHabits& habits() const { return habits_; }
  // The same belief: what a move reads on from and decides by (its scratch space aside).
  bool operator==(const OpponentBelief& o) const {
    return settings_ == o.settings_ && them_ == o.them_ && hands_ == o.hands_ &&
           random_ == o.random_ && usable_ == o.usable_ && read_ == o.read_ &&
           digest_ == o.digest_ && known_ == o.known_ && habits_ == o.habits_;
  }

 private:
  bool start(const TableView& view, const CardSet& known);
  void learn(const CardSet& known);
  // The rates a move is weighed by, as learnt so far.
  struct Rates {
    double noise, colourNoise, drawWithCard;
  };
  // How likely a move was at each rate tried, summed over the hands believed as they stood.
  struct MoveFit {
    std::array<double, OpponentHabits::kNoises.size()> atNoise{};
    std::array<double, OpponentHabits::kDraws.size()> atDraw{};
    double total = 0;
    double before = 0;      // the weight of the hand being weighed, before this move
    bool fromHand = false;  // a card played from the hand (not one just drawn)
  };
  void opponentMove(const SeenMove& m);
  void learnHabits(const SeenMove& m, const MoveFit& at);
  void opponentPlayed(Hand& h, Phase phase, std::uint8_t card, std::uint8_t colour,
                      std::uint8_t inPlay, const Rates& rates, MoveFit& fit);
  void opponentNamed(Hand& h, Colour named, const Rates& rates, MoveFit& fit);
  int anyPlace(const HandIndex& cards);
  void opponentDrew(Hand& h, const CardDrawn& drawn, std::uint8_t colour, std::uint8_t inPlay,
                    const Rates& rates, MoveFit& fit);
  int drawUnseen(Hand& h);
  void passedOn(Hand& h, std::uint8_t colour, std::uint8_t inPlay);
  void resampleIfThin();
  bool settle(const TableView& view);

  // Reads and writes the belief whole, for a saved run (rules/computer_state.cpp).
  friend struct BeliefText;

  BeliefSettings settings_;
  Side them_ = Side::Player;
  std::vector<Hand> hands_;
  std::vector<Hand> spare_;
  std::vector<double> cumulative_;
  std::uint64_t random_ = 0;
  bool usable_ = false;
  // What it has read: the record's first moves, by their number and a digest of them, and the
  // cards known to be none of the opponent's.
  std::size_t read_ = 0;
  std::uint64_t digest_ = 0;
  CardSet known_;
  OpponentHabits habits_;
};

}  // namespace telva
