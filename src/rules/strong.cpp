#include "rules/strong.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include "rules/classic.hpp"
#include "rules/deck.hpp"
#include "rules/hand_index.hpp"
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

// A uniform number below n (n at most 2^32) from one step of the generator.
std::uint32_t below(std::uint64_t& state, std::uint32_t n) {
  const std::uint64_t r = splitMix(state) >> 32;
  return static_cast<std::uint32_t>((r * n) >> 32);
}

}  // namespace

// The table cut down to what a classic play-out needs: both hands, the deck position, the card
// in play and the colour to follow. The deck is kept apart, shared by every choice on a sample.
struct PlayOutState {
  std::array<HandIndex, 2> hands{};  // by Side
  int nextDeckIndex = 1;
  std::uint8_t inPlay = 0;
  std::uint8_t colour = kNoColour;  // the colour to follow, kNoColour for none
};

namespace {

using PlayDeck = std::array<std::uint8_t, kDeckSize + 1>;

int sideIndex(Side s) {
  return static_cast<int>(s);
}

int lowest(std::uint64_t mask) {
  return std::countr_zero(mask);
}

void drawInto(PlayOutState& s, const PlayDeck& deck, int side) {
  HandIndex& h = s.hands[side];
  drawByTheRule(h.count(), s.nextDeckIndex, [&](int slot) { h.add(deck[slot]); });
}

// Whether a drawn card may be played. The play-outs draw only when nothing follows, so a Wild
// Draw Four drawn is always a fair play.
bool followsNow(const PlayOutState& s, std::uint8_t card) {
  const std::uint8_t f = kFacts.face[card];
  return f >= faceCode(Face::Wild) ||
         follows(kFacts.colour[card], f, s.colour, kFacts.face[s.inPlay]);
}

int classicPlace(const PlayOutState& s, int side) {
  return telva::classicPlace(s.hands[side], s.colour, s.inPlay);
}

std::uint8_t classicColourOf(const PlayOutState& s, int side) {
  return static_cast<std::uint8_t>(telva::classicColourOf(s.hands[side]));
}

// The card at `place` goes into play.
inline void playPlace(PlayOutState& s, int side, int place) {
  const std::uint8_t card = s.hands[side].cards[place];
  s.hands[side].removeAt(place);
  s.inPlay = card;
  if (kFacts.colour[card] != kNoColour) s.colour = kFacts.colour[card];
}

// The effect of the card just played by `side` but the colour of a wild card, which the caller
// names first: true when the side moves again.
inline bool carryOut(PlayOutState& s, const PlayDeck& deck, int side) {
  const Effect e = effectOf(static_cast<Face>(kFacts.face[s.inPlay]), static_cast<Side>(side));
  for (int i = 0; i < e.draws; ++i) drawInto(s, deck, side ^ 1);
  return e.moveAgain;
}

struct PlayOutEnd {
  int winner = -1;  // the side index, -1 when the turns ran out first
  int turns = 0;
};

// Both sides play on in the classic order from `side`'s move for at most `maxTurns` turns.
PlayOutEnd playOn(PlayOutState& s, const PlayDeck& deck, int side, int maxTurns) {
  PlayOutEnd end;
  while (end.turns < maxTurns) {
    ++end.turns;
    int place = classicPlace(s, side);
    if (place < 0) {
      HandIndex& h = s.hands[side];
      if (h.count() >= kHandCapacity) {
        side ^= 1;
        continue;
      }
      drawInto(s, deck, side);
      place = h.nextPlace - 1;
      if (!followsNow(s, h.cards[place])) {
        side ^= 1;
        continue;
      }
    }
    playPlace(s, side, place);
    if (kFacts.colour[s.inPlay] == kNoColour) s.colour = classicColourOf(s, side);
    const bool again = carryOut(s, deck, side);
    if (s.hands[side].all == 0) {
      end.winner = side;
      return end;
    }
    if (!again) side ^= 1;
  }
  return end;
}

// A hand of the table, in its order, onto the play-out table.
void copyHand(HandIndex& to, const HandCards& from) {
  to = HandIndex::of(from);
}

int pointsOf(const HandIndex& h) {
  int total = 0;
  for (std::uint64_t left = h.all; left != 0; left &= left - 1)
    total += kFacts.points[h.cards[lowest(left)]];
  return total;
}

}  // namespace

// The unseen cards and what is known about them, from the view, once a move; then a made-up
// table for every sample.
class TableMaker {
 public:
  // Cards of the deck a play-out is expected to reach; past them the deck's order is not fresh.
  static constexpr int kShuffledDraws = 40;

  TableMaker(const TableView& view, const OpponentMove& move, std::uint64_t& random)
      : me_(sideIndex(view.side())), move_(move) {
    std::array<bool, kDeckSize + 1> seen{};
    const PlayedCards& played = view.played();
    for (int c = 1; c <= kDeckSize; ++c) seen[c] = played.times[c] > 0;
    if (isCard(view.cardInPlay())) seen[view.cardInPlay()] = true;
    const HandCards& mine = view.hand();
    for (int i = 1; i <= mine.count && i <= kHandCapacity; ++i)
      if (isCard(mine.cards[i])) seen[mine.cards[i]] = true;
    for (int c = 1; c <= kDeckSize; ++c)
      if (!seen[c]) unseen_[unseenCount_++] = static_cast<std::uint8_t>(c);

    copyHand(base_.hands[me_], mine);
    base_.inPlay = static_cast<std::uint8_t>(isCard(view.cardInPlay()) ? view.cardInPlay() : 0);
    const std::optional<Colour> current = view.currentColour();
    base_.colour = current ? static_cast<std::uint8_t>(*current) : kNoColour;
    wanted_ = std::clamp(view.opponentCount(), 0, kHandCapacity);
    lacking_ = view.opponentNotFollowed();
    // It drew on our card and could not play the card it drew: nothing it holds follows that card.
    if (move_.kind == OpponentMove::Kind::DrewAndPassed) {
      unfollowedCard_ = static_cast<std::uint8_t>(isCard(move_.before) ? move_.before : 0);
      unfollowedColour_ =
          move_.colourBefore ? static_cast<std::uint8_t>(*move_.colourBefore) : kNoColour;
    }

    // The deck comes round in the order it was dealt in, which nobody at the table knows: a
    // shuffle of every code stands for it, the same for every sample.
    std::array<std::uint8_t, kDeckSize> all{};
    for (int c = 1; c <= kDeckSize; ++c) all[c - 1] = static_cast<std::uint8_t>(c);
    for (int i = kDeckSize - 1; i > 0; --i)
      std::swap(all[i], all[below(random, static_cast<std::uint32_t>(i + 1))]);
    const int left = std::max(0, unseenCount_ - wanted_);
    firstDeckSlot_ = kDeckSize + 1 - left;
    for (int slot = 1; slot < firstDeckSlot_; ++slot) deck_[slot] = all[slot - 1];
  }

  const PlayDeck& deck() const { return deck_; }

  static constexpr int kTries = 12;

  bool followsUnfollowed(std::uint8_t card) const {
    if (move_.kind != OpponentMove::Kind::DrewAndPassed) return false;
    const std::uint8_t f = kFacts.face[card];
    return f >= faceCode(Face::Wild) ||
           (unfollowedColour_ != kNoColour && kFacts.colour[card] == unfollowedColour_) ||
           (unfollowedCard_ != 0 && f == kFacts.face[unfollowedCard_]);
  }

  // Only what the view shows is copied; the opponent's cards and the deck are drawn at random,
  // the opponent holding none of a colour it did not follow as far as the unseen cards allow.
  void make(PlayOutState& s, std::uint64_t& random) {
    // A card it played on ours tells what it held: tables on which the classic order would not
    // have played it are made again, a few times at most.
    for (int tries = 0; tries < kTries; ++tries) {
      makeOnce(s, random);
      if (move_.kind != OpponentMove::Kind::PlayedOne || wouldPlay(s)) return;
    }
  }

  // Would the opponent, holding its made-up hand and the card it played, have played that card
  // on ours in the classic order, and named the colour it named?
  bool wouldPlay(const PlayOutState& s) const {
    const int them = me_ ^ 1;
    const auto played = static_cast<std::uint8_t>(move_.played);
    PlayOutState before;
    // The card first, so that among cards alike it is the one the order picks.
    before.hands[them].add(played);
    const HandIndex& now = s.hands[them];
    for (std::uint64_t left = now.all; left != 0; left &= left - 1)
      before.hands[them].add(now.cards[lowest(left)]);
    before.inPlay = static_cast<std::uint8_t>(isCard(move_.before) ? move_.before : 0);
    before.colour = move_.colourBefore ? static_cast<std::uint8_t>(*move_.colourBefore) : kNoColour;
    const int place = classicPlace(before, them);
    if (place < 0) return false;
    const std::uint8_t chosen = before.hands[them].cards[place];
    if (kFacts.colour[chosen] != kFacts.colour[played] ||
        kFacts.face[chosen] != kFacts.face[played])
      return false;
    return kFacts.colour[played] != kNoColour ||
           (move_.named && classicColourOf(s, them) == static_cast<std::uint8_t>(*move_.named));
  }

  void makeOnce(PlayOutState& s, std::uint64_t& random) {
    // Only the front of the unseen cards is shuffled: the opponent's hand and the cards a
    // play-out draws come from there. The rest keep the order earlier samples left them in.
    const int n = unseenCount_;
    const int shuffled = std::min(n, wanted_ + kShuffledDraws);
    for (int i = 0; i < shuffled; i += 2) {
      // Two exchanges from every step of the generator: its low and its high half.
      const std::uint64_t r = splitMix(random);
      std::swap(unseen_[i],
                unseen_[i + (((r & 0xFFFFFFFFU) * static_cast<std::uint64_t>(n - i)) >> 32)]);
      if (i + 1 < n)
        std::swap(unseen_[i + 1],
                  unseen_[i + 1 + (((r >> 32) * static_cast<std::uint64_t>(n - i - 1)) >> 32)]);
    }
    s = base_;
    HandIndex& theirs = s.hands[me_ ^ 1];
    int slot = firstDeckSlot_;
    int i = 0;
    // The opponent holds none of a colour it did not follow: those go to the deck instead.
    for (; i < n && theirs.count() < wanted_; ++i) {
      const std::uint8_t card = unseen_[i];
      const std::uint8_t c = kFacts.colour[card];
      if ((c == kNoColour || !lacking_.has(static_cast<Colour>(c))) && !followsUnfollowed(card))
        theirs.add(card);
      else if (slot <= kDeckSize)
        deck_[slot++] = card;
    }
    if (theirs.count() < wanted_) {
      // Not enough cards of the colours it may hold: some of those it did not follow too.
      const int from = firstDeckSlot_;
      while (theirs.count() < wanted_ && from < slot) theirs.add(deck_[--slot]);
      // Once the deck has come round, the record no longer tells which cards are out: any card.
      while (theirs.count() < wanted_)
        theirs.add(static_cast<std::uint8_t>(below(random, kDeckSize) + 1));
    }
    for (; i < n && slot <= kDeckSize; ++i) deck_[slot++] = unseen_[i];
    s.nextDeckIndex = firstDeckSlot_;
  }

 private:
  int me_;
  std::array<std::uint8_t, kDeckSize> unseen_{};
  int unseenCount_ = 0;
  int wanted_ = 0;
  ColourSet lacking_;
  OpponentMove move_;
  std::uint8_t unfollowedCard_ = 0;
  std::uint8_t unfollowedColour_ = kNoColour;
  PlayOutState base_;
  PlayDeck deck_{};
  int firstDeckSlot_ = kDeckSize + 1;
};

namespace {

// The colours worth naming for a wild card: those the hand holds, or all four when it holds none.
ColourSet coloursToName(const HandCards& hand) {
  ColourSet held;
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (isCard(hand.cards[i]) && !isWildCode(hand.cards[i])) held.add(colourOf(hand.cards[i]));
  if (held.empty())
    for (Colour c : kSuits) held.add(c);
  return held;
}

}  // namespace

ClassicPlayOut classicPlayOut(const Table& table, Side first, int maxTurns) {
  PlayOutState s;
  for (Side side : {Side::Player, Side::Computer}) {
    const HandCards& h = table.hand(side);
    const int i = sideIndex(side);
    copyHand(s.hands[i], h);
  }
  PlayDeck deck{};
  for (int slot = 1; slot <= kDeckSize; ++slot)
    deck[slot] = static_cast<std::uint8_t>(table.deck[slot]);
  s.nextDeckIndex = table.nextDeckIndex;
  s.inPlay = static_cast<std::uint8_t>(table.cardInPlay);
  const std::optional<Colour> current = currentColour(table);
  s.colour = current ? static_cast<std::uint8_t>(*current) : kNoColour;
  const PlayOutEnd end = playOn(s, deck, sideIndex(first), maxTurns);
  ClassicPlayOut result;
  result.turns = end.turns;
  result.finished = end.winner >= 0;
  if (result.finished) {
    result.winner = static_cast<Side>(end.winner);
    result.points = pointsOf(s.hands[end.winner ^ 1]);
  }
  for (Side side : {Side::Player, Side::Computer})
    result.left[sideIndex(side)] = s.hands[sideIndex(side)].count();
  return result;
}

StrongStrategy::StrongStrategy(std::uint64_t seed, StrongSettings settings)
    : settings_(settings), random_(seed) {}

void StrongStrategy::reseed(std::uint64_t seed) {
  random_ = seed;
}

std::uint64_t StrongStrategy::nextRandom() {
  return splitMix(random_);
}

// How well a choice did on one made-up table: 1 for a hand won, 0 for one lost, and for a hand
// still going after the turns looked ahead, more the fewer cards it holds against the opponent.
double StrongStrategy::playOut(const PlayOutState& made, const PlayDeck& deck, Side me,
                               const Choice& choice) const {
  const int mine = sideIndex(me);
  PlayOutState s = made;
  if (choice.slot > 0) playPlace(s, mine, choice.place);
  if (choice.colour && kFacts.colour[s.inPlay] == kNoColour)
    s.colour = static_cast<std::uint8_t>(*choice.colour);
  bool again = carryOut(s, deck, mine);
  if (s.hands[mine].all == 0) return 1.0;
  if (again && choice.nextPlace >= 0) {
    playPlace(s, mine, choice.nextPlace);
    if (choice.nextColour && kFacts.colour[s.inPlay] == kNoColour)
      s.colour = static_cast<std::uint8_t>(*choice.nextColour);
    again = carryOut(s, deck, mine);
    if (s.hands[mine].all == 0) return 1.0;
  }
  const PlayOutEnd end = playOn(s, deck, again ? mine : mine ^ 1, settings_.turnsAhead);
  if (end.winner >= 0) return end.winner == mine ? 1.0 : 0.0;
  const int lead = s.hands[mine ^ 1].count() - s.hands[mine].count();
  return 1.0 / (1.0 + std::exp(-settings_.cardWeight * lead));
}

StrongStrategy::Choice StrongStrategy::bestOf(const TableView& view, const Choice* choices,
                                              int count) {
  if (count == 1) return choices[0];
  std::uint64_t deckRandom = nextRandom();
  TableMaker maker(view, settings_.readOpponent ? read_ : OpponentMove{}, deckRandom);
  return race(view, maker, choices, count);
}

// Every choice still in the race meets the same made-up tables, a batch at a time; a choice that
// does worse than the leader by more than the noise of the comparison leaves the race, so a plain
// choice is settled on few tables and a close one gets them all.
StrongStrategy::Choice StrongStrategy::race(const TableView& view, TableMaker& maker,
                                            const Choice* choices, int count) {
  constexpr int kBatch = 16;
  std::array<double, kMostChoices> score{};
  std::array<int, kMostChoices> alive{};
  for (int i = 0; i < count; ++i) alive[i] = i;
  int left = count;
  // The sums of the differences between every two choices, and of their squares, by pair.
  pairSums_.assign(static_cast<std::size_t>(count) * count * 2, 0.0);
  const auto pair = [&](int a, int b) -> double* {
    return &pairSums_[(static_cast<std::size_t>(a) * count + b) * 2];
  };
  std::array<double, kMostChoices> trial{};
  PlayOutState made;
  int tried = 0;
  while (left > 1 && tried < settings_.samples) {
    for (int s = 0; s < kBatch; ++s) {
      std::uint64_t sampleRandom = nextRandom();
      maker.make(made, sampleRandom);
      for (int k = 0; k < left; ++k) {
        const int c = alive[k];
        trial[c] = playOut(made, maker.deck(), view.side(), choices[c]);
        score[c] += trial[c];
      }
      for (int a = 0; a < left; ++a)
        for (int b = a + 1; b < left; ++b) {
          const double d = trial[alive[a]] - trial[alive[b]];
          double* p = pair(std::min(alive[a], alive[b]), std::max(alive[a], alive[b]));
          p[0] += alive[a] < alive[b] ? d : -d;
          p[1] += d * d;
        }
    }
    tried += kBatch;
    if (tried < settings_.fewestSamples) continue;
    int leader = alive[0];
    for (int k = 1; k < left; ++k)
      if (score[alive[k]] > score[leader]) leader = alive[k];
    int kept = 0;
    for (int k = 0; k < left; ++k) {
      const int c = alive[k];
      bool behind = false;
      if (c != leader) {
        const double* p = pair(std::min(c, leader), std::max(c, leader));
        const double mean = (leader < c ? p[0] : -p[0]) / tried;  // the leader's lead
        const double spread = std::max(0.0, p[1] / tried - mean * mean);
        behind = mean > settings_.margin * std::sqrt(spread / tried);
      }
      if (!behind) alive[kept++] = c;
    }
    left = kept;
  }
  int best = alive[0];
  for (int k = 1; k < left; ++k)
    if (score[alive[k]] > score[best]) best = alive[k];
  return choices[best];
}

namespace {

// Every card of the side's hand the rules accept now, each kind once (two alike are the same
// choice), with each colour worth naming for a wild card: emit(slot, colour).
template <typename Emit>
void forEachChoice(const Table& t, Side side, Emit emit) {
  const HandCards& hand = t.hand(side);
  for (int slot = 1; slot <= hand.count && slot <= kHandCapacity; ++slot) {
    if (judge(t, side, slot) != Verdict::Accepted) continue;
    const CardCode card = hand.cards[slot];
    bool alike = false;
    for (int j = 1; j < slot && !alike; ++j)
      alike = colourOf(hand.cards[j]) == colourOf(card) && faceOf(hand.cards[j]) == faceOf(card) &&
              judge(t, side, j) == Verdict::Accepted;
    if (alike) continue;
    if (isWildCode(card)) {
      const ColourSet named = coloursToName(hand);
      for (Colour c : kSuits)
        if (named.has(c)) emit(slot, std::optional<Colour>(c));
    } else {
      emit(slot, std::optional<Colour>());
    }
  }
}

// The slot the game takes a played card from: the computer's hand gives up the first slot
// holding the same code.
int slotTaken(const HandCards& hand, Side side, int slot) {
  if (side == Side::Computer)
    for (int i = 1; i < slot; ++i)
      if (hand.cards[i] == hand.cards[slot]) return i;
  return slot;
}

}  // namespace

OpponentMove StrongStrategy::opponentMove(const TableView& view) const {
  OpponentMove move;
  const AfterOurMove& last = afterOurMove_;
  if (last.played < 0) return move;
  move.before = last.card;
  move.colourBefore = last.colour;
  const int played = view.played().total;
  const int count = view.opponentCount();
  if (played == last.played && view.cardInPlay() == last.card &&
      view.currentColour() == last.colour && count == last.opponentCount + 1) {
    move.kind = OpponentMove::Kind::DrewAndPassed;
  } else if (played == last.played + 1 && count == last.opponentCount - 1 &&
             isCard(view.cardInPlay()) &&
             (isNumber(faceOf(view.cardInPlay())) || faceOf(view.cardInPlay()) == Face::Wild)) {
    move.kind = OpponentMove::Kind::PlayedOne;
    move.played = view.cardInPlay();
    move.named = view.namedColour();
  } else if (played == last.played && view.cardInPlay() == last.card &&
             count == last.opponentCount) {
    // Our own move again (a Reverse or Skip): its hand is as it was.
    return read_;
  }
  return move;
}

namespace {

// The table as the view shows it once the side has played the card in `slot`: only what the
// view holds is copied, so nothing hidden can reach the thinking.
Table afterPlaying(const TableView& view, int slot) {
  const Side me = view.side();
  Table t;
  t.hand(me) = view.hand();
  t.hand(opponentOf(me)).count = view.opponentCount();
  t.notFollowedBy(opponentOf(me)) = view.opponentNotFollowed();
  t.cardInPlay = view.cardInPlay();
  t.namedColour = view.namedColour();
  t.played = view.played();
  playFromHand(t, me, slot);
  return t;
}

}  // namespace

// After its draw it plays the drawn card when the rules accept it, as the classic computer does;
// a wild card drawn leaves only its colour to weigh.
Action StrongStrategy::afterDraw(const TableView& view) {
  const std::optional<int> slot = classicAfterDraw(view);
  if (!slot) {
    afterOurMove_ = {view.played().total, view.cardInPlay(), view.currentColour(),
                     view.opponentCount()};
    return Pass{};
  }
  const CardCode card = view.hand().cards[*slot];
  afterOurMove_ = {view.played().total + 1, card,
                   isWildCode(card) ? std::nullopt : std::optional<Colour>(colourOf(card)),
                   view.opponentCount()};
  if (!isWildCode(card)) return Play{*slot, std::nullopt};
  const Table after = afterPlaying(view, *slot);
  return Play{*slot, colourFor(TableView(after, view.side()))};
}

Decision StrongStrategy::choose(const TableView& view) {
  if (view.colourToName()) return NameColour{colourFor(view)};
  if (view.drawn() != TurnDraw::None) return afterDraw(view);
  read_ = opponentMove(view);

  const Side me = view.side();
  Table mine;
  mine.hand(me) = view.hand();
  mine.cardInPlay = view.cardInPlay();
  mine.namedColour = view.namedColour();
  std::array<Choice, kMostChoices> choices{};
  int count = 0;
  const HandCards& hand = view.hand();
  forEachChoice(mine, me, [&](int slot, std::optional<Colour> colour) {
    if (count < kMostChoices)
      choices[count++] = Choice{slot, slotTaken(hand, me, slot) - 1, colour, -1, std::nullopt};
  });
  // A card that gives another move is weighed with the move it makes room for: the play-outs
  // would otherwise make that move in the classic order, and undervalue the card.
  const int firsts = count;
  if (settings_.chains)
    for (int k = 0; k < firsts; ++k) {
      const Choice first = choices[k];
      Table after = mine;
      playFromHand(after, me, first.slot);
      const Effect effect = effectOf(after.cardInPlay, me);
      if (!effect.moveAgain || after.hand(me).count == 0) continue;
      if (effect.nameColour) after.namedColour = first.colour;
      const int taken = slotTaken(hand, me, first.slot);
      bool replaced = false;
      forEachChoice(after, me, [&](int slot, std::optional<Colour> colour) {
        const int inHand = slotTaken(after.hand(me), me, slot);
        Choice chain = first;
        chain.nextPlace = (inHand < taken ? inHand : inHand + 1) - 1;
        chain.nextColour = colour;
        if (!replaced) {
          choices[k] = chain;
          replaced = true;
        } else if (count < kMostChoices) {
          choices[count++] = chain;
        }
      });
    }
  if (count == 0) return Draw{};
  const Choice best = bestOf(view, choices.data(), count);
  const CardCode card = hand.cards[best.slot];
  afterOurMove_ = {view.played().total + 1, card,
                   best.colour ? best.colour : std::optional<Colour>(colourOf(card)),
                   view.opponentCount()};
  return Play{best.slot, best.colour};
}

Colour StrongStrategy::colourFor(const TableView& view) {
  std::array<Choice, kSuits.size()> choices{};
  int count = 0;
  const ColourSet named = coloursToName(view.hand());
  for (Colour c : kSuits)
    if (named.has(c)) choices[count++] = Choice{0, 0, c, -1, std::nullopt};
  return *bestOf(view, choices.data(), count).colour;
}

}  // namespace telva
