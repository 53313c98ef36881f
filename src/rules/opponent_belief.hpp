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
  int hands = 256;             // hands believed at once
  double noise = 0.1;          // how often the opponent is taken to play any card it may
  double drawWithCard = 0.02;  // how likely a draw is while it holds a card it may play
  bool operator==(const BeliefSettings&) const = default;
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
  // The same belief: what a move reads on from and decides by (its scratch space aside).
  bool operator==(const OpponentBelief& o) const {
    return settings_ == o.settings_ && them_ == o.them_ && hands_ == o.hands_ &&
           random_ == o.random_ && usable_ == o.usable_ && read_ == o.read_ &&
           digest_ == o.digest_ && known_ == o.known_;
  }

 private:
  bool start(const TableView& view, const CardSet& known);
  void learn(const CardSet& known);
  void opponentMove(const SeenMove& m);
  void opponentPlayed(Hand& h, Phase phase, std::uint8_t card, std::uint8_t colour,
                      std::uint8_t inPlay);
  int anyPlace(const HandIndex& cards);
  void opponentDrew(Hand& h, const CardDrawn& drawn, std::uint8_t colour, std::uint8_t inPlay);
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
};

}  // namespace telva
