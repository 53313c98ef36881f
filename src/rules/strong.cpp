#include "rules/strong.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "rules/classic.hpp"
#include "rules/deck.hpp"
#include "rules/headless.hpp"
#include "rules/judge.hpp"

namespace telva {

namespace {

// Every card of the hand, each colour for a wild card.
constexpr int kMostChoices = kHandCapacity * static_cast<int>(kSuits.size());

std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

int below(std::uint64_t& state, int n) {
  return static_cast<int>((splitMix(state) >> 32) % static_cast<std::uint64_t>(n));
}

// The table as the side to move sees it, with the unseen part made up afresh for every sample.
class TableMaker {
 public:
  explicit TableMaker(const TableView& view) : view_(view), me_(view.side()) {
    std::array<bool, kDeckSize + 1> seen{};
    const PlayedCards& played = view.played();
    for (int c = 1; c <= kDeckSize; ++c) seen[c] = played.times[c] > 0;
    if (isCard(view.cardInPlay())) seen[view.cardInPlay()] = true;
    const HandCards& mine = view.hand();
    for (int i = 1; i <= mine.count && i <= kHandCapacity; ++i)
      if (isCard(mine.cards[i])) seen[mine.cards[i]] = true;
    for (int c = 1; c <= kDeckSize; ++c)
      if (!seen[c]) unseen_[unseenCount_++] = static_cast<CardCode>(c);
  }

  // Only what the view shows is copied; the opponent's cards and the deck are drawn at random.
  void make(Table& t, std::uint64_t& random) {
    for (int i = unseenCount_ - 1; i > 0; --i) std::swap(unseen_[i], unseen_[below(random, i + 1)]);
    t = Table{};
    t.hand(me_) = view_.hand();
    t.cardInPlay = view_.cardInPlay();
    t.namedColour = view_.namedColour();
    t.toMove = me_;

    // The opponent holds none of a colour it did not follow, as far as the unseen cards allow.
    const ColourSet lacking = view_.opponentNotFollowed();
    HandCards& theirs = t.hand(opponentOf(me_));
    const int wanted = std::min(view_.opponentCount(), kHandCapacity);
    std::array<bool, kDeckSize> taken{};
    for (int pass = 0; pass < 2 && theirs.count < wanted; ++pass) {
      for (int i = 0; i < unseenCount_ && theirs.count < wanted; ++i) {
        if (taken[i]) continue;
        const Colour c = colourOf(unseen_[i]);
        if (pass == 0 && c != Colour::Wild && lacking.has(c)) continue;
        taken[i] = true;
        theirs.cards[++theirs.count] = unseen_[i];
      }
    }
    // Once the deck has come round, the record no longer tells which cards are out: any card.
    while (theirs.count < wanted)
      theirs.cards[++theirs.count] = static_cast<CardCode>(below(random, kDeckSize) + 1);

    int slot = 1;
    for (int i = 0; i < unseenCount_; ++i)
      if (!taken[i]) t.deck[slot++] = unseen_[i];
    for (; slot <= kDeckSize; ++slot)
      t.deck[slot] = static_cast<CardCode>(below(random, kDeckSize) + 1);
    t.nextDeckIndex = 1;
  }

 private:
  const TableView& view_;
  Side me_;
  std::array<CardCode, kDeckSize> unseen_{};
  int unseenCount_ = 0;
};

// The colours worth naming for a wild card: those the hand holds, or all four when it holds none.
ColourSet coloursToName(const HandCards& hand) {
  ColourSet held;
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (isCard(hand.cards[i]) && !isWildCode(hand.cards[i])) held.add(colourOf(hand.cards[i]));
  if (held.empty())
    for (Colour c : kSuits) held.add(c);
  return held;
}

// A draw as the game makes it: a full hand takes nothing.
void drawFor(Table& t, Side side) {
  if (t.hand(side).count >= kHandCapacity) return;
  if (deckRunOut(t)) renewDeck(t);
  takeCard(t, side);
}

}  // namespace

StrongStrategy::StrongStrategy(std::uint64_t seed, StrongSettings settings)
    : settings_(settings), random_(seed) {}

std::uint64_t StrongStrategy::nextRandom() {
  return splitMix(random_);
}

// How well a choice did on one made-up table: 1 for a hand won, 0 for one lost, and for a hand
// still going after the turns looked ahead, more the fewer cards it holds against the opponent.
double StrongStrategy::playOut(const Table& made, Side me, const Choice& choice) const {
  Strategy& classic = classicComputer();
  const Side them = opponentOf(me);
  Table trial = made;
  if (choice.slot > 0) playFromHand(trial, me, choice.slot);
  const Effect effect = effectOf(trial.cardInPlay, me);
  if (effect.nameColour) trial.namedColour = choice.colour;
  for (int d = 0; d < effect.draws; ++d) drawFor(trial, effect.drawer);
  if (trial.hand(me).count <= 0) return 1.0;
  const Side next = effect.moveAgain ? me : them;
  const HandResult r = playHand(trial, classic, classic, {}, settings_.turnsAhead, next);
  if (r.finished) return r.winner == me ? 1.0 : 0.0;
  const int lead = trial.hand(them).count - trial.hand(me).count;
  return 1.0 / (1.0 + std::exp(-settings_.cardWeight * lead));
}

StrongStrategy::Choice StrongStrategy::bestOf(const TableView& view, const Choice* choices,
                                              int count) {
  if (count == 1) return choices[0];
  TableMaker maker(view);
  std::array<double, kMostChoices> score{};
  std::array<int, kMostChoices> alive{};
  for (int i = 0; i < count; ++i) alive[i] = i;
  int left = count;
  int rounds = 0;
  while ((1 << rounds) < count) ++rounds;
  const int budget = settings_.samples * count;
  Table made;
  for (int round = 0; round < rounds && left > 1; ++round) {
    const int samples = std::max(1, budget / (left * rounds));
    for (int s = 0; s < samples; ++s) {
      std::uint64_t sampleRandom = nextRandom();
      maker.make(made, sampleRandom);
      // Every choice meets the same made-up tables, so the comparison is fair to each.
      for (int k = 0; k < left; ++k)
        score[alive[k]] += playOut(made, view.side(), choices[alive[k]]);
    }
    // The better half goes on to be tried on more tables.
    std::stable_sort(alive.begin(), alive.begin() + left,
                     [&](int a, int b) { return score[a] > score[b]; });
    if (round + 1 < rounds) left = (left + 1) / 2;
  }
  return choices[alive[0]];
}

std::optional<int> StrongStrategy::chooseCard(const TableView& view) {
  pendingColour_.reset();
  // After its draw it plays the drawn card when it follows, as the classic computer does.
  if (view.drawn() != TurnDraw::None) return classicAfterDraw(view);

  // The cards it may play, each kind once (two alike are the same choice).
  Table mine;
  mine.hand(view.side()) = view.hand();
  mine.cardInPlay = view.cardInPlay();
  mine.namedColour = view.namedColour();
  std::array<Choice, kMostChoices> choices{};
  int count = 0;
  const HandCards& hand = view.hand();
  for (int slot = 1; slot <= hand.count && slot <= kHandCapacity; ++slot) {
    if (judge(mine, view.side(), slot) != Verdict::Accepted) continue;
    const CardCode card = hand.cards[slot];
    bool alike = false;
    for (int j = 1; j < slot && !alike; ++j)
      alike = colourOf(hand.cards[j]) == colourOf(card) && faceOf(hand.cards[j]) == faceOf(card) &&
              judge(mine, view.side(), j) == Verdict::Accepted;
    if (alike) continue;
    if (isWildCode(card)) {
      const ColourSet named = coloursToName(hand);
      for (Colour c : kSuits)
        if (named.has(c)) choices[count++] = Choice{slot, c};
    } else {
      choices[count++] = Choice{slot, std::nullopt};
    }
  }
  if (count == 0) return std::nullopt;
  const Choice best = bestOf(view, choices.data(), count);
  if (best.colour) {
    pendingColour_ = best.colour;
    pendingCard_ = hand.cards[best.slot];
  }
  return best.slot;
}

Colour StrongStrategy::chooseColour(const TableView& view) {
  // The colour was weighed with the card when the card was chosen.
  if (pendingColour_ && pendingCard_ == view.cardInPlay()) {
    const Colour c = *pendingColour_;
    pendingColour_.reset();
    return c;
  }
  // A drawn wild card: only the colour is left to choose.
  std::array<Choice, kSuits.size()> choices{};
  int count = 0;
  const ColourSet named = coloursToName(view.hand());
  for (Colour c : kSuits)
    if (named.has(c)) choices[count++] = Choice{0, c};
  return *bestOf(view, choices.data(), count).colour;
}

}  // namespace telva
