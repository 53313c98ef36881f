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
  const CardPlayed* played = m.as<CardPlayed>();
  const ColourNamed* named = m.as<ColourNamed>();
  const CardDrawn* drawn = m.as<CardDrawn>();
  const std::uint64_t fields[] = {static_cast<std::uint64_t>(m.side),
                                  static_cast<std::uint64_t>(m.event.index()),
                                  static_cast<std::uint64_t>(m.phase),
                                  drawn ? 1U + drawn->took + 2U * drawn->penalty : 0,
                                  played ? static_cast<std::uint64_t>(played->card) : 0,
                                  named ? static_cast<std::uint64_t>(named->colour) + 1 : 0,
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
    if (const CardPlayed* p = m.as<CardPlayed>(); p && m.side != view.side()) known.remove(p->card);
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
    if (m.is<DeckRenewed>()) {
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
    if (m.is<DeckRenewed>()) return false;
    if (m.side != them_) continue;
    if (m.is<CardPlayed>()) {
      ++dealt;
    } else if (const CardDrawn* d = m.as<CardDrawn>(); d && d->took) {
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
  const std::uint8_t colour = colourCode(m.colour);
  const auto inPlay = static_cast<std::uint8_t>(isCard(m.inPlay) ? m.inPlay : 0);
  const Rates rates{habits_.noise(settings_), habits_.colourNoise(settings_),
                    habits_.drawWithCard(settings_)};
  MoveFit fit;
  for (Hand& h : hands_) {
    fit.before = h.weight;
    fit.total += h.weight;
    if (const CardPlayed* p = m.as<CardPlayed>()) {
      opponentPlayed(h, m.phase, static_cast<std::uint8_t>(p->card), colour, inPlay, rates, fit);
    } else if (const ColourNamed* n = m.as<ColourNamed>()) {
      opponentNamed(h, n->colour, rates, fit);
    } else if (const CardDrawn* d = m.as<CardDrawn>()) {
      opponentDrew(h, *d, colour, inPlay, rates, fit);
    } else if (m.is<Passed>()) {
      if (h.drawnPlace >= 0) passedOn(h, colour, inPlay);
      h.drawnPlace = -1;
    }
  }
  learnHabits(m, fit);
  ++habits_.moves;
  resampleIfThin();
}

// What the move says of the opponent's rates: how likely it was at each, over the hands believed
// as they stood before it. A likelihood of none (a move no hand believed could make) says
// nothing.
void OpponentBelief::learnHabits(const SeenMove& m, const MoveFit& at) {
  const auto fit = [&at](auto& into, const auto& likely) {
    if (at.total <= 0 || *std::min_element(likely.begin(), likely.end()) <= 0) return;
    for (std::size_t i = 0; i < into.size(); ++i) into[i] += std::log(likely[i] / at.total);
  };
  if (m.is<CardPlayed>() && at.fromHand) {
    fit(habits_.playFit, at.atNoise);
    // It played a card of its hand: no draw while it held one.
    for (std::size_t i = 0; i < OpponentHabits::kDraws.size(); ++i)
      habits_.drawFit[i] += std::log1p(-OpponentHabits::kDraws[i]);
  } else if (m.is<ColourNamed>()) {
    fit(habits_.colourFit, at.atNoise);
  } else if (const CardDrawn* d = m.as<CardDrawn>(); d && !d->penalty) {
    fit(habits_.drawFit, at.atDraw);
  }
}

// It named `named`: as likely as the classic order names it, or any colour at the rate it names
// another.
void OpponentBelief::opponentNamed(Hand& h, Colour named, const Rates& rates, MoveFit& fit) {
  const bool classic = classicColourOf(h.cards) == named;
  h.weight *= (classic ? 1 - rates.colourNoise : 0) + rates.colourNoise / 4;
  for (std::size_t i = 0; i < fit.atNoise.size(); ++i) {
    const double e = OpponentHabits::kNoises[i];
    fit.atNoise[i] += fit.before * ((classic ? 1 - e : 0) + e / 4);
  }
}

// It played `card`: the card it drew if it played that at once, else one of the hand's (one
// picked at random becomes it where the hand lacked it), weighed by how likely the classic
// order or any card it might play was to be that card.
void OpponentBelief::opponentPlayed(Hand& h, Phase phase, std::uint8_t card, std::uint8_t colour,
                                    std::uint8_t inPlay, const Rates& rates, MoveFit& fit) {
  const double noise = rates.noise;
  int place = -1;
  if (phase == Phase::AfterDraw && h.drawnPlace >= 0) {
    place = h.drawnPlace;
    makeCardAt(h, place, card);
  } else {
    place = placeOf(h.cards, card);
    if (place < 0) {
      place = anyPlace(h.cards);
      if (place < 0) {
        h.weight = 0;
        return;
      }
      makeCardAt(h, place, card);
    }
    const int legal = std::popcount(playableMask(h.cards, colour, inPlay));
    const int classic = classicPlace(h.cards, colour, inPlay);
    const bool alike = classic >= 0 &&
                       kFacts.colour[h.cards.cards[classic]] == kFacts.colour[card] &&
                       kFacts.face[h.cards.cards[classic]] == kFacts.face[card];
    h.weight *= (alike ? 1 - noise : 0) + noise / std::max(1, legal);
    for (std::size_t i = 0; i < fit.atNoise.size(); ++i) {
      const double e = OpponentHabits::kNoises[i];
      fit.atNoise[i] += fit.before * ((alike ? 1 - e : 0) + e / std::max(1, legal));
    }
    fit.fromHand = true;
  }
  // A hand the rules would not have let play it (a Wild Draw Four while it holds the colour to
  // follow) is not the opponent's.
  if ((playableMask(h.cards, colour, inPlay) >> place & 1) == 0) h.weight = 0;
  h.cards.removeAt(place);
  h.drawnPlace = -1;
}

// A place of the hand picked at random; -1 for an empty hand.
int OpponentBelief::anyPlace(const HandIndex& cards) {
  std::uint64_t left = cards.all;
  for (int n =
           static_cast<int>(below(random_, static_cast<std::uint32_t>(std::max(1, cards.count()))));
       n > 0 && left != 0; --n)
    left &= left - 1;
  return left == 0 ? -1 : std::countr_zero(left);
}

// A draw of its turn, which it chose over any card it might play, or a penalty card.
void OpponentBelief::opponentDrew(Hand& h, const CardDrawn& drawn, std::uint8_t colour,
                                  std::uint8_t inPlay, const Rates& rates, MoveFit& fit) {
  if (drawn.penalty) {
    if (drawn.took) drawUnseen(h);
    return;
  }
  const bool couldPlay = playableMask(h.cards, colour, inPlay) != 0;
  if (couldPlay) h.weight *= rates.drawWithCard;
  for (std::size_t i = 0; i < fit.atDraw.size(); ++i)
    fit.atDraw[i] += fit.before * (couldPlay ? OpponentHabits::kDraws[i] : 1);
  h.drawnPlace = drawn.took ? drawUnseen(h) : -1;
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
  const double at = cumulative_.back() * uniform(random);
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), at);
  return hands_[static_cast<std::size_t>(std::min<std::ptrdiff_t>(
      it - cumulative_.begin(), static_cast<std::ptrdiff_t>(hands_.size()) - 1))];
}

}  // namespace telva
