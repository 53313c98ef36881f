#include "rules/opponent_belief.hpp"

#include <algorithm>
#include <cmath>

#include "rules/judge.hpp"
#include "rules/random.hpp"

namespace telva {

int CardSet::nth(int n) const {
  for (int w = 0; w < 2; ++w) {
    std::uint64_t b = bits_[w];
    const int here = std::popcount(b);
    if (n >= here) {
      n -= here;
      continue;
    }
    for (; n > 0; --n) b &= b - 1;
    return w * 64 + std::countr_zero(b);
  }
  return 0;
}

int CardSet::any(std::uint64_t& random) const {
  return nth(static_cast<int>(below(random, static_cast<std::uint32_t>(count()))));
}

namespace {

std::uint8_t colourCode(const std::optional<Colour>& c) {
  return c ? static_cast<std::uint8_t>(*c) : kNoColour;
}

// The cards of the hand the rules accept on `inPlay` with `colour` to follow.
std::uint64_t playable(const HandIndex& h, std::uint8_t colour, std::uint8_t inPlay) {
  const std::uint64_t ofColour = colour != kNoColour ? h.colour[colour] : 0;
  std::uint64_t out = ofColour | h.face[faceCode(Face::Wild)];
  if (ofColour == 0) out |= h.face[faceCode(Face::WildDrawFour)];
  if (inPlay != 0 && kFacts.colour[inPlay] != kNoColour) out |= h.face[kFacts.face[inPlay]];
  return out;
}

int placeOf(const HandIndex& h, int card) {
  for (std::uint64_t left = h.all; left != 0; left &= left - 1)
    if (h.cards[std::countr_zero(left)] == card) return std::countr_zero(left);
  return -1;
}

// Puts `card` at `place` of the hand: from elsewhere in the hand (the two change places) or
// from the unseen cards (the card it replaces goes back among them).
void makeCardAt(OpponentBelief::Hand& h, int place, int card) {
  const std::uint8_t old = h.cards.cards[place];
  if (old == card) return;
  const int there = placeOf(h.cards, card);
  h.cards.removeAt(place);
  if (there >= 0) {
    h.cards.removeAt(there);
    h.cards.putAt(there, old);
  } else {
    h.unseen.remove(card);
    h.unseen.add(old);
  }
  h.cards.putAt(place, static_cast<std::uint8_t>(card));
}

std::uint64_t digestOf(std::uint64_t d, const SeenMove& m) {
  const std::uint64_t fields[] = {static_cast<std::uint64_t>(m.side),
                                  static_cast<std::uint64_t>(m.kind),
                                  static_cast<std::uint64_t>(m.phase),
                                  static_cast<std::uint64_t>(m.took),
                                  static_cast<std::uint64_t>(m.card),
                                  m.named ? static_cast<std::uint64_t>(*m.named) + 1 : 0,
                                  static_cast<std::uint64_t>(m.inPlay),
                                  m.colour ? static_cast<std::uint64_t>(*m.colour) + 1 : 0};
  for (std::uint64_t f : fields) d = (d ^ f) * 0x100000001b3ULL;
  return d;
}

// The cards the view shows are none of the opponent's: those its side holds, the first card in
// play, and every card played but those the opponent played in the record.
CardSet knownCards(const TableView& view) {
  const std::span<const SeenMove> seen = view.seen();
  CardSet known;
  for (int c = 1; c <= kDeckSize; ++c)
    if (view.played().times[c] > 0) known.add(c);
  for (const SeenMove& m : seen)
    if (m.kind == SeenMove::Kind::Played && m.side != view.side()) known.remove(m.card);
  const HandCards& mine = view.hand();
  for (int i = 1; i <= mine.count && i <= kHandCapacity; ++i)
    if (isCard(mine.cards[i])) known.add(mine.cards[i]);
  if (!seen.empty() && isCard(seen.front().inPlay)) known.add(seen.front().inPlay);
  return known;
}

}  // namespace

namespace {

// The rate the moves make likely: the mean over the rates tried, each by how likely it made the
// moves, the one nearest `base` taken beforehand as likely as all the others together.
template <std::size_t N>
double learnt(const std::array<double, N>& rates, const std::array<double, N>& fit, double base) {
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < N; ++i)
    if (std::abs(rates[i] - base) < std::abs(rates[nearest] - base)) nearest = i;
  const double best = *std::max_element(fit.begin(), fit.end());
  double sum = 0;
  double weighed = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const double p = std::exp(fit[i] - best) * (i == nearest ? N - 1.0 : 1.0);
    sum += p;
    weighed += p * rates[i];
  }
  return weighed / sum;
}

}  // namespace

double OpponentHabits::noise(const BeliefSettings& s) const {
  return s.learn ? learnt(kNoises, playFit, s.noise) : s.noise;
}

double OpponentHabits::colourNoise(const BeliefSettings& s) const {
  return s.learn ? learnt(kNoises, colourFit, s.noise) : s.noise;
}

double OpponentHabits::drawWithCard(const BeliefSettings& s) const {
  return s.learn ? learnt(kDraws, drawFit, s.drawWithCard) : s.drawWithCard;
}

bool OpponentBelief::follow(const TableView& view, std::uint64_t& random) {
  const std::span<const SeenMove> seen = view.seen();
  usable_ = false;
  if (seen.empty() || settings_.hands <= 0) return false;
  std::uint64_t d = 0xcbf29ce484222325ULL;
  bool goesOn = read_ > 0 && seen.size() >= read_ && them_ == opponentOf(view.side());
  for (std::size_t i = 0; goesOn && i < read_; ++i) d = digestOf(d, seen[i]);
  goesOn = goesOn && d == digest_;
  const CardSet known = knownCards(view);
  if (!goesOn) {
    random_ = splitMix(random);
    them_ = opponentOf(view.side());
    read_ = 0;
    d = 0xcbf29ce484222325ULL;
    if (!start(view, known)) {
      read_ = 0;
      return false;
    }
  } else {
    learn(known);
  }
  for (std::size_t i = read_; i < seen.size(); ++i) {
    const SeenMove& m = seen[i];
    d = digestOf(d, m);
    if (m.kind == SeenMove::Kind::Renewed) {
      read_ = 0;
      return false;
    }
    if (m.side == them_) opponentMove(m);
  }
  read_ = seen.size();
  digest_ = d;
  return settle(view);
}

// A hand of the opponent's as dealt, for every hand believed: as many cards as the record says
// it was dealt, from those not known to be elsewhere.
bool OpponentBelief::start(const TableView& view, const CardSet& known) {
  int dealt = view.opponentCount();
  for (const SeenMove& m : view.seen()) {
    if (m.kind == SeenMove::Kind::Renewed) return false;
    if (m.side != them_) continue;
    if (m.kind == SeenMove::Kind::Played) {
      ++dealt;
    } else if ((m.kind == SeenMove::Kind::Drew || m.kind == SeenMove::Kind::PenaltyDrew) &&
               m.took) {
      --dealt;
    }
  }
  CardSet unseen;
  for (int c = 1; c <= kDeckSize; ++c)
    if (!known.has(c)) unseen.add(c);
  // A record that does not add up, or too few cards left to deal a hand and a deck from.
  if (dealt < 0 || dealt > kHandCapacity || unseen.count() < dealt + 8) return false;
  known_ = known;
  hands_.assign(static_cast<std::size_t>(settings_.hands), Hand{});
  for (Hand& h : hands_) {
    h.unseen = unseen;
    for (int i = 0; i < dealt; ++i) drawUnseen(h);
  }
  return true;
}

// Cards that have come to light since it last read, as the strong side drew and played them:
// out of the deck, and out of any hand believed to hold one, another unseen card in its place.
void OpponentBelief::learn(const CardSet& known) {
  for (int c = 1; c <= kDeckSize; ++c) {
    if (!known.has(c) || known_.has(c)) continue;
    for (Hand& h : hands_) {
      if (h.unseen.has(c)) {
        h.unseen.remove(c);
        continue;
      }
      const int place = placeOf(h.cards, c);
      if (place < 0 || h.unseen.count() == 0) continue;
      const int other = h.unseen.any(random_);
      h.cards.removeAt(place);
      h.cards.putAt(place, static_cast<std::uint8_t>(other));
      h.unseen.remove(other);
    }
  }
  known_ = known;
}

bool OpponentBelief::settle(const TableView& view) {
  for (const Hand& h : hands_)
    if (h.cards.count() != view.opponentCount() || h.unseen.count() == 0) {
      read_ = 0;
      return false;
    }
  double sum = 0;
  cumulative_.clear();
  for (const Hand& h : hands_) cumulative_.push_back(sum += h.weight);
  usable_ = sum > 0;
  if (!usable_) read_ = 0;
  return usable_;
}

void OpponentBelief::opponentMove(const SeenMove& m) {
  const double noise = habits_.noise(settings_);
  const double colourNoise = habits_.colourNoise(settings_);
  const double drawWithCard = habits_.drawWithCard(settings_);
  const std::uint8_t colour = colourCode(m.colour);
  const auto inPlay = static_cast<std::uint8_t>(isCard(m.inPlay) ? m.inPlay : 0);
  // How likely the move was at each rate tried, over the hands believed as they stood before it.
  std::array<double, OpponentHabits::kNoises.size()> atNoise{};
  std::array<double, OpponentHabits::kDraws.size()> atDraw{};
  double total = 0;
  bool fromHand = false;
  for (Hand& h : hands_) {
    const double before = h.weight;
    total += before;
    switch (m.kind) {
      case SeenMove::Kind::Played: {
        int place = -1;
        if (m.phase == Phase::AfterDraw && h.drawnPlace >= 0) {
          // The card it drew, played at once.
          place = h.drawnPlace;
          makeCardAt(h, place, m.card);
        } else {
          place = placeOf(h.cards, m.card);
          if (place < 0) {
            // This hand lacked it: one of its cards, picked at random, was that card.
            std::uint64_t left = h.cards.all;
            for (int n = static_cast<int>(
                     below(random_, static_cast<std::uint32_t>(std::max(1, h.cards.count()))));
                 n > 0 && left != 0; --n)
              left &= left - 1;
            if (left == 0) {
              h.weight = 0;
              break;
            }
            place = std::countr_zero(left);
            makeCardAt(h, place, m.card);
          }
          const int legal = std::popcount(playable(h.cards, colour, inPlay));
          const int classic = classicPlace(h.cards, colour, inPlay);
          const bool alike = classic >= 0 &&
                             kFacts.colour[h.cards.cards[classic]] == kFacts.colour[m.card] &&
                             kFacts.face[h.cards.cards[classic]] == kFacts.face[m.card];
          h.weight *= (alike ? 1 - noise : 0) + noise / std::max(1, legal);
          for (std::size_t i = 0; i < atNoise.size(); ++i) {
            const double e = OpponentHabits::kNoises[i];
            atNoise[i] += before * ((alike ? 1 - e : 0) + e / std::max(1, legal));
          }
          fromHand = true;
        }
        // A Wild Draw Four is refused while the hand holds the colour to follow.
        if (kFacts.face[m.card] == faceCode(Face::WildDrawFour) && colour != kNoColour &&
            h.cards.colour[colour] != 0)
          h.weight = 0;
        h.cards.removeAt(place);
        h.drawnPlace = -1;
        break;
      }
      case SeenMove::Kind::Named: {
        const bool classic = m.named && classicColourOf(h.cards) == *m.named;
        h.weight *= (classic ? 1 - colourNoise : 0) + colourNoise / 4;
        for (std::size_t i = 0; i < atNoise.size(); ++i) {
          const double e = OpponentHabits::kNoises[i];
          atNoise[i] += before * ((classic ? 1 - e : 0) + e / 4);
        }
        break;
      }
      case SeenMove::Kind::Drew: {
        const bool couldPlay = playable(h.cards, colour, inPlay) != 0;
        if (couldPlay) h.weight *= drawWithCard;
        for (std::size_t i = 0; i < atDraw.size(); ++i)
          atDraw[i] += before * (couldPlay ? OpponentHabits::kDraws[i] : 1);
        h.drawnPlace = m.took ? drawUnseen(h) : -1;
        break;
      }
      case SeenMove::Kind::Passed:
        if (h.drawnPlace >= 0) passedOn(h, colour, inPlay);
        h.drawnPlace = -1;
        break;
      case SeenMove::Kind::PenaltyDrew:
        if (m.took) drawUnseen(h);
        break;
      case SeenMove::Kind::Renewed:
        break;
    }
  }
  // A likelihood of none (a move no hand believed could make) says nothing of the rates.
  const auto fit = [total](auto& into, const auto& at) {
    if (total <= 0 || *std::min_element(at.begin(), at.end()) <= 0) return;
    for (std::size_t i = 0; i < into.size(); ++i) into[i] += std::log(at[i] / total);
  };
  if (m.kind == SeenMove::Kind::Played && fromHand) {
    fit(habits_.playFit, atNoise);
    // It played a card of its hand: no draw while it held one.
    for (std::size_t i = 0; i < atDraw.size(); ++i)
      habits_.drawFit[i] += std::log1p(-OpponentHabits::kDraws[i]);
  } else if (m.kind == SeenMove::Kind::Named) {
    fit(habits_.colourFit, atNoise);
  } else if (m.kind == SeenMove::Kind::Drew) {
    fit(habits_.drawFit, atDraw);
  }
  ++habits_.moves;
  resampleIfThin();
}

// A card drawn from the unseen ones into the hand, and its place; -1 when none is left.
int OpponentBelief::drawUnseen(Hand& h) {
  if (h.unseen.count() == 0) return -1;
  const int card = h.unseen.any(random_);
  h.unseen.remove(card);
  h.cards.add(static_cast<std::uint8_t>(card));
  return h.cards.nextPlace - 1;
}

// It drew and kept the card: as likely as a card drawn from those it could have drawn fails to
// follow, and the card one of those.
void OpponentBelief::passedOn(Hand& h, std::uint8_t colour, std::uint8_t inPlay) {
  const std::uint8_t drawn = h.cards.cards[h.drawnPlace];
  CardSet others;
  int fails = 0;
  int total = 1;
  if (!followsOn(drawn, colour, inPlay)) ++fails;
  h.unseen.forEach([&](int c) {
    ++total;
    if (!followsOn(static_cast<std::uint8_t>(c), colour, inPlay)) {
      others.add(c);
      ++fails;
    }
  });
  if (fails == 0) {
    // Every card would have followed: it passed on one it might have played.
    h.weight *= settings_.drawWithCard;
    return;
  }
  h.weight *= static_cast<double>(fails) / total;
  if (followsOn(drawn, colour, inPlay)) makeCardAt(h, h.drawnPlace, others.any(random_));
}

// When a few hands carry nearly all the weight, they are copied in proportion to it, so the
// believed hands stay many.
void OpponentBelief::resampleIfThin() {
  double sum = 0;
  double squares = 0;
  for (const Hand& h : hands_) {
    sum += h.weight;
    squares += h.weight * h.weight;
  }
  const auto n = static_cast<double>(hands_.size());
  if (sum <= 0) {
    // Nothing seen fits any hand believed: start them all afresh at an equal weight.
    for (Hand& h : hands_) h.weight = 1;
    return;
  }
  if (sum * sum >= 0.5 * n * squares) {
    // Kept at a mean of one, so that a long hand's small likelihoods never run out of range.
    for (Hand& h : hands_) h.weight *= n / sum;
    return;
  }
  spare_.clear();
  const double step = sum / n;
  double at = step * static_cast<double>(below(random_, 1U << 20)) / (1U << 20);
  double running = 0;
  std::size_t i = 0;
  for (std::size_t k = 0; k < hands_.size(); ++k, at += step) {
    while (i + 1 < hands_.size() && running + hands_[i].weight <= at) running += hands_[i++].weight;
    spare_.push_back(hands_[i]);
    spare_.back().weight = 1;
  }
  hands_.swap(spare_);
}

const OpponentBelief::Hand& OpponentBelief::pick(std::uint64_t& random) const {
  const double at = cumulative_.back() * static_cast<double>(splitMix(random) >> 11) * 0x1.0p-53;
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), at);
  return hands_[static_cast<std::size_t>(std::min<std::ptrdiff_t>(
      it - cumulative_.begin(), static_cast<std::ptrdiff_t>(hands_.size()) - 1))];
}

}  // namespace telva
