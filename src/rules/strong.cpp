#include "rules/strong.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include "rules/classic.hpp"
#include "rules/deck.hpp"
#include "rules/hand_index.hpp"
#include "rules/hand_machine.hpp"
#include "rules/judge.hpp"
#include "rules/opponent_belief.hpp"
#include "rules/playout_order.hpp"
#include "rules/playout_policy.hpp"
#include "rules/random.hpp"

namespace telva {

// The table cut down to what a classic play-out needs: both hands, the deck position, the card
// in play and the colour to follow. The deck is kept apart, shared by every choice on a sample.
struct PlayOutState {
  std::array<HandIndex, 2> hands{};  // by Side
  int nextDeckIndex = 1;
  // Wider than the codes need: a byte would be taken for a possible alias of everything else.
  std::int16_t inPlay = 0;
  std::int16_t colour = kNoColour;  // the colour to follow, kNoColour for none
};

namespace {

using PlayDeck = std::array<std::uint8_t, kDeckSize + 1>;

int sideIndex(Side s) {
  return static_cast<int>(s);
}

int lowest(std::uint64_t mask) {
  return std::countr_zero(mask);
}

int classicPlace(const PlayOutState& s, int side) {
  return telva::classicPlace(s.hands[side], s.colour, s.inPlay);
}

std::uint8_t classicColourOf(const PlayOutState& s, int side) {
  return static_cast<std::uint8_t>(telva::classicColourOf(s.hands[side]));
}

int pointsOf(const HandIndex& h) {
  int total = 0;
  for (std::uint64_t left = h.all; left != 0; left &= left - 1)
    total += kFacts.points[h.cards[lowest(left)]];
  return total;
}

// A hand played on on the cut-down table, by the rules' own turn (HandMachine): a card's place in
// its hand stands for its slot, the colour to follow for the named colour, and nothing is told.
class PlayOutHand : public HandMachine<PlayOutHand> {
 public:
  PlayOutHand(const PlayOutState& state, const PlayDeck& deck, Side toMove)
      : s(state), deck_(&deck) {
    toMove_ = toMove;
  }
  PlayOutState s;

 private:
  friend class HandMachine<PlayOutHand>;
  // The classic order and the choices weighed play only what follows.
  Verdict verdictFor(Side, int) const { return Verdict::Accepted; }
  CardCode cardAt(Side side, int place) const { return s.hands[sideIndex(side)].cards[place]; }
  void putInPlay(Side side, int place) {
    HandIndex& h = s.hands[sideIndex(side)];
    const std::uint8_t card = h.cards[place];
    h.removeAt(place);
    s.inPlay = card;
    if (kFacts.colour[card] != kNoColour) s.colour = kFacts.colour[card];
  }
  Effect effectNow(Side mover) const {
    return effectOf(static_cast<Face>(kFacts.face[s.inPlay]), mover);
  }
  void setNamedColour(Colour c) { s.colour = static_cast<std::uint8_t>(c); }
  void noteDrawOf(Side) {}
  DrawResult drawFor(Side side) {
    HandIndex& h = s.hands[sideIndex(side)];
    return drawByTheRule(h.count(), s.nextDeckIndex, [&](int slot) { h.add((*deck_)[slot]); });
  }
  int heldBy(Side side) const { return s.hands[sideIndex(side)].count(); }
  int pointsIn(Side side) const { return pointsOf(s.hands[sideIndex(side)]); }
  bool wildInPlay() const { return kFacts.colour[s.inPlay] == kNoColour; }

  const PlayDeck* deck_;
};

// The colour the classic order names with the card at `place`, if it is a wild card.
std::optional<Colour> classicColourWith(const PlayOutState& s, int side, int place) {
  if (kFacts.colour[s.hands[side].cards[place]] != kNoColour) return std::nullopt;
  return static_cast<Colour>(classicColourOf(s, side));
}

// The penalty cards of the move just made, drawn.
[[gnu::always_inline]] inline void takePenalty(PlayOutHand& h) {
  NoEvents none;
  while (h.phase() == Phase::Penalty) h.takePenaltyCard(none);
}

// The side to move draws, and plays the drawn card, with the classic colour, where the rules take
// it; else it passes. (A Wild Draw Four drawn while the hand holds the colour is not taken: the
// classic order only draws without the colour, but a draw chosen instead of a card may not.)
[[gnu::always_inline]] inline void drawThenPlay(PlayOutHand& h) {
  NoEvents none;
  const int side = sideIndex(h.toMove());
  h.draw(none);
  const HandIndex& hand = h.s.hands[side];
  const int place =
      h.drawn() == TurnDraw::Took
          ? classicAfterDrawPlace(hand, hand.nextPlace - 1, static_cast<std::uint8_t>(h.s.colour),
                                  static_cast<std::uint8_t>(h.s.inPlay))
          : -1;
  if (place < 0) {
    h.pass(none);
    return;
  }
  h.playCard(place, classicColourWith(h.s, side, place), none);
  takePenalty(h);
}

// How the strong side plays its own cards on in its play-outs.
enum class OwnPlay : std::uint8_t { Classic, Order, Learnt };

// A move of the side to move: the strong side's own (`own`, -1 for none) by its own order or the
// learnt policy, the other's by the classic order.
[[gnu::always_inline]] inline void classicMove(PlayOutHand& h, int own, OwnPlay how) {
  NoEvents none;
  const int side = sideIndex(h.toMove());
  const int place =
      side != own ? classicPlace(h.s, side)
      : how == OwnPlay::Learnt
          ? learntPlace(h.s.hands[side], static_cast<std::uint8_t>(h.s.colour),
                        static_cast<std::uint8_t>(h.s.inPlay), h.s.hands[side ^ 1].count())
          : ownPlace(h.s.hands[side], static_cast<std::uint8_t>(h.s.colour),
                     static_cast<std::uint8_t>(h.s.inPlay));
  if (place < 0) {
    drawThenPlay(h);
    return;
  }
  h.playCard(place, classicColourWith(h.s, side, place), none);
  takePenalty(h);
}

// Both sides play on from the start of a move, for at most `maxTurns` moves begun, the side `own`
// (-1 for none) by its own order, the other in the classic order; the moves begun.
int playOn(PlayOutHand& h, int maxTurns, int own = -1, OwnPlay how = OwnPlay::Order) {
  int turns = 0;
  while (!h.over()) {
    if (turns++ >= maxTurns) return maxTurns;
    classicMove(h, own, how);
  }
  return turns;
}

}  // namespace

// The unseen cards and what is known about them, from the view, once a move; then a made-up
// table for every sample.
class TableMaker {
 public:
  // Cards of the deck a play-out is expected to reach, shuffled afresh for each sample; past
  // them the cards keep the move's one shuffle.
  static constexpr int kShuffledDraws = 40;

  TableMaker(const TableView& view, std::uint64_t& random) : me_(sideIndex(view.side())) {
    std::array<bool, kDeckSize + 1> seen{};
    const PlayedCards& played = view.played();
    for (int c = 1; c <= kDeckSize; ++c) seen[c] = played.times[c] > 0;
    if (isCard(view.cardInPlay())) seen[view.cardInPlay()] = true;
    // The card turned up at the deal is seen too, once another has covered it: it is in no count
    // of cards played.
    if (!view.seen().empty() && isCard(view.seen().front().inPlay))
      seen[view.seen().front().inPlay] = true;
    const HandCards& mine = view.hand();
    for (int i = 1; i <= mine.count && i <= kHandCapacity; ++i)
      if (isCard(mine.cards[i])) seen[mine.cards[i]] = true;

    base_.hands[me_] = HandIndex::of(mine);
    base_.inPlay = static_cast<std::uint8_t>(isCard(view.cardInPlay()) ? view.cardInPlay() : 0);
    const std::optional<Colour> current = view.currentColour();
    base_.colour = current ? static_cast<std::uint8_t>(*current) : kNoColour;
    wanted_ = std::clamp(view.opponentCount(), 0, kHandCapacity);
    lacking_ = view.opponentNotFollowed();

    // The deck comes round in the order it was dealt in, which nobody at the table knows: a
    // shuffle of every code stands for it, the same for every sample. The same shuffle orders the
    // unseen cards a sample leaves unshuffled, deep in the deck, rather than the order of code.
    for (int c = 1; c <= kDeckSize; ++c) order_[c - 1] = static_cast<std::uint8_t>(c);
    for (int i = kDeckSize - 1; i > 0; --i)
      std::swap(order_[i], order_[below(random, static_cast<std::uint32_t>(i + 1))]);
    for (const std::uint8_t c : order_)
      if (!seen[c]) unseen_[unseenCount_++] = c;
    const int left = std::max(0, unseenCount_ - wanted_);
    firstDeckSlot_ = kDeckSize + 1 - left;
    for (int slot = 1; slot < firstDeckSlot_; ++slot) deck_[slot] = order_[slot - 1];
  }

  const PlayDeck& deck() const { return deck_; }

  void make(PlayOutState& s, std::uint64_t& random) {
    if (belief_ != nullptr) {
      makeBelieved(s, random);
    } else {
      makeUnread(s, random);
    }
  }

  void believe(const OpponentBelief* belief) { belief_ = belief; }

  // The opponent's hand one of those believed, the deck the cards that hand leaves unseen.
  void makeBelieved(PlayOutState& s, std::uint64_t& random) {
    const OpponentBelief::Hand& h = belief_->pick(random);
    s = base_;
    s.hands[me_ ^ 1] = h.cards;
    const int n = h.unseen.count();
    const int first = kDeckSize + 1 - n;
    std::array<std::uint8_t, kDeckSize> cards{};
    int k = 0;
    for (const std::uint8_t c : order_)
      if (h.unseen.has(c)) cards[k++] = c;
    const int shuffled = std::min(n, kShuffledDraws);
    for (int i = 0; i < shuffled; ++i)
      std::swap(cards[i], cards[i + below(random, static_cast<std::uint32_t>(n - i))]);
    std::copy_n(cards.begin(), n, deck_.begin() + first);
    s.nextDeckIndex = first;
  }

  // Without a record to read: the opponent's cards and the deck drawn at random from the unseen
  // cards, the opponent holding none of a colour it did not follow as far as they allow.
  void makeUnread(PlayOutState& s, std::uint64_t& random) {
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
      if (c == kNoColour || !lacking_.has(static_cast<Colour>(c)))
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
    // The rest of the unseen cards, in their order, fill the deck: one copy, not a card at a time.
    const int rest = std::min(n - i, kDeckSize + 1 - slot);
    if (rest > 0) std::copy_n(unseen_.begin() + i, rest, deck_.begin() + slot);
    s.nextDeckIndex = firstDeckSlot_;
  }

 private:
  int me_;
  std::array<std::uint8_t, kDeckSize> order_{};  // every code, shuffled once a move
  std::array<std::uint8_t, kDeckSize> unseen_{};
  int unseenCount_ = 0;
  int wanted_ = 0;
  ColourSet lacking_;
  PlayOutState base_;
  PlayDeck deck_{};
  int firstDeckSlot_ = kDeckSize + 1;
  const OpponentBelief* belief_ = nullptr;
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
    s.hands[i] = HandIndex::of(h);
  }
  PlayDeck deck{};
  for (int slot = 1; slot <= kDeckSize; ++slot)
    deck[slot] = static_cast<std::uint8_t>(table.deck[slot]);
  s.nextDeckIndex = table.nextDeckIndex;
  s.inPlay = static_cast<std::uint8_t>(table.cardInPlay);
  const std::optional<Colour> current = currentColour(table);
  s.colour = current ? static_cast<std::uint8_t>(*current) : kNoColour;
  PlayOutHand h(s, deck, first);
  ClassicPlayOut result;
  result.turns = playOn(h, maxTurns);
  result.finished = h.over();
  if (result.finished) {
    result.winner = h.winner();
    result.points = h.points();
  }
  for (Side side : {Side::Player, Side::Computer})
    result.left[sideIndex(side)] = h.s.hands[sideIndex(side)].count();
  return result;
}

StrongStrategy::StrongStrategy(std::uint64_t seed, StrongSettings settings)
    : settings_(settings), random_(seed), belief_(settings_.belief) {}

void StrongStrategy::reseed(std::uint64_t seed) {
  random_ = seed;
  belief_ = OpponentBelief(settings_.belief);
}

std::uint64_t StrongStrategy::seedForRun(std::uint64_t runSeed) {
  // Two streams of the seed, each tagged, joined: many seeds give each number, and none of them
  // is that number.
  std::uint64_t a = runSeed ^ 0x7468696e6b696e67ULL;
  std::uint64_t b = ~runSeed;
  return splitMix(a) ^ std::rotl(splitMix(b), 23);
}

void StrongStrategy::thinkWithin(double seconds, ThinkingClock clock) {
  budget_ = clock ? seconds : 0;
  clock_ = std::move(clock);
}

void StrongStrategy::restore(const StrongState& state) {
  random_ = state.random;
  belief_ = state.belief;
}

bool StrongStrategy::pastDeadline() const {
  return budget_ > 0 && clock_() - started_ > budget_;
}

std::uint64_t StrongStrategy::nextRandom() {
  return splitMix(random_);
}

namespace {

// The move of a choice on the play-out table: a card with its colour, the colour alone for a
// wild card already in play, a draw (the drawn card played when the rules take it) or a pass.
template <class Choice>
[[gnu::always_inline]] inline void makeChoice(PlayOutHand& h, const Choice& choice) {
  NoEvents none;
  switch (choice.kind) {
    case Choice::Kind::Card:
      h.playCard(choice.place, choice.colour, none);
      break;
    case Choice::Kind::Colour:
      h.nameColour(*choice.colour, none);
      break;
    case Choice::Kind::Draw:
      drawThenPlay(h);
      return;
    case Choice::Kind::Pass:
      h.pass(none);
      break;
  }
  takePenalty(h);
}

// What the side `mine` knows at its move, on from `parent`, what it knew at its last one: its
// hand (in the order of arrival), the card in play, the colour to follow, the opponent's count.
std::uint64_t nodeKey(std::uint64_t parent, const PlayOutState& s, int mine) {
  std::uint64_t k = parent;
  const auto mix = [&k](std::uint64_t v) { k = ((k ^ v) * 0x100000001b3ULL) ^ (k >> 31); };
  mix(static_cast<std::uint64_t>(s.inPlay) | static_cast<std::uint64_t>(s.colour) << 8 |
      static_cast<std::uint64_t>(s.hands[mine ^ 1].count()) << 16);
  const HandIndex& h = s.hands[mine];
  for (std::uint64_t left = h.all; left != 0; left &= left - 1) {
    const int place = lowest(left);
    mix(static_cast<std::uint64_t>(place) << 8 | h.cards[place]);
  }
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  return k ^ (k >> 33);
}

// The ways of a new node: every card that follows (two alike once), and a draw while the hand
// has room, best first by the learnt policy's scores (the one it plays first, a draw last among
// equals, as learntPlace() takes them), the best few kept, their odds the softmax of the scores.
void growNode(OwnTreeNode& node, const PlayOutState& s, int mine) {
  const HandIndex& h = s.hands[mine];
  const int them = s.hands[mine ^ 1].count();
  const auto colour = static_cast<std::uint8_t>(s.colour);
  std::array<int, kHandCapacity + 1> places{};
  std::array<float, kHandCapacity + 1> scores{};
  int count = 0;
  for (std::uint64_t m = playableMask(h, colour, static_cast<std::uint8_t>(s.inPlay)); m != 0;
       m &= m - 1) {
    const int place = lowest(m);
    const std::uint8_t card = h.cards[place];
    bool alike = false;
    for (int j = 0; j < count && !alike; ++j)
      alike = kFacts.colour[h.cards[places[j]]] == kFacts.colour[card] &&
              kFacts.face[h.cards[places[j]]] == kFacts.face[card];
    if (alike || count == kHandCapacity) continue;
    places[count] = place;
    scores[count++] = learntScore(h, place, colour, them);
  }
  if (h.count() < kHandCapacity) {
    places[count] = -1;
    scores[count++] = learntDrawScore(h.count(), them);
  }
  // Sorted in place, the first of equals first: few ways, and no memory taken.
  std::array<int, kHandCapacity + 1> order{};
  for (int i = 0; i < count; ++i) {
    int j = i;
    for (; j > 0 && scores[order[j - 1]] < scores[i]; --j) order[j] = order[j - 1];
    order[j] = i;
  }
  const int kept = std::min(count, OwnTreeNode::kMostEdges);
  double sum = 0;
  for (int i = 0; i < kept; ++i) sum += std::exp(scores[order[i]] - scores[order[0]]);
  node.edges = static_cast<std::uint8_t>(kept);
  for (int i = 0; i < kept; ++i) {
    OwnTreeEdge& e = node.edge[i];
    e.place = static_cast<std::int8_t>(places[order[i]]);
    e.prior = static_cast<float>(std::exp(scores[order[i]] - scores[order[0]]) / sum);
    e.bonus = e.prior;
  }
}

// The way `place` (-1 for a draw) of the side to move, made.
void makeOwnMove(PlayOutHand& h, int place) {
  NoEvents none;
  if (place < 0) {
    drawThenPlay(h);
    return;
  }
  h.playCard(place, classicColourWith(h.s, sideIndex(h.toMove()), place), none);
  takePenalty(h);
}

// The next `settings.treeDepth` moves of the side `mine` with a choice in them chosen by the tree
// (the search starting at `root`), the opponent's by the classic order, until the hand ends or
// `maxTurns` moves are begun; the moves begun. A move with no choice, or one the tree has no room
// for, is the play-out's own.
int treeMoves(PlayOutHand& h, OwnTree& tree, const StrongSettings& settings, int mine,
              std::uint64_t root, OwnTree::Path& path, int maxTurns) {
  std::uint64_t key = root;
  int turns = 0;
  while (!h.over() && path.length < std::min(settings.treeDepth, OwnTree::kMostDepth) &&
         turns < maxTurns) {
    ++turns;
    const int side = sideIndex(h.toMove());
    const HandIndex& hand = h.s.hands[side];
    const auto colour = static_cast<std::uint8_t>(h.s.colour);
    OwnTreeNode* node = nullptr;
    if (side == mine && playableMask(hand, colour, static_cast<std::uint8_t>(h.s.inPlay)) != 0) {
      key = nodeKey(key, h.s, mine);
      bool made = false;
      node = tree.find(key, made);
      // A node met for the first time gets its ways only when it is met again: till then the
      // play-out's own move, and no deeper search on this table.
      if (node == nullptr || made) {
        classicMove(h, mine, OwnPlay::Learnt);
        return turns;
      }
      if (node->edges == 0) growNode(*node, h.s, mine);
    }
    if (node == nullptr || node->edges < 2) {
      classicMove(h, mine, OwnPlay::Learnt);
      continue;
    }
    const int e = OwnTree::select(*node, settings.treeExplore, settings.treeUntried);
    path.steps[path.length++] = {node, e};
    makeOwnMove(h, node->edge[e].place);
  }
  return turns;
}

}  // namespace

// How well a choice did on one made-up table: 1 for a hand won, 0 for one lost, and for a hand
// still going after the turns looked ahead, more the fewer cards it holds against the opponent.
// With a search of its own next moves (the `index`-th choice's), their result goes into it.
double StrongStrategy::playOut(const PlayOutState& made, const PlayDeck& deck, Side me,
                               const Choice& choice, int index) {
  NoEvents none;
  PlayOutHand h(made, deck, me);
  makeChoice(h, choice);
  // The move it makes room for, when it gives one.
  if (!h.over() && h.toMove() == me && choice.nextPlace >= 0) {
    h.playCard(choice.nextPlace, choice.nextColour, none);
    takePenalty(h);
  }
  const int mine = sideIndex(me);
  OwnTree::Path path;
  int turns = 0;
  if (settings_.treeDepth > 0 && settings_.ownOrder && settings_.learnt)
    turns = treeMoves(h, tree_, settings_, mine,
                      0x51ed2701a3b5c7e9ULL ^ static_cast<std::uint64_t>(index + 1), path,
                      settings_.turnsAhead);
  playOn(h, settings_.turnsAhead - turns, settings_.ownOrder ? mine : -1,
         settings_.learnt ? OwnPlay::Learnt : OwnPlay::Order);
  double result = 0;
  if (h.over()) {
    result = h.winner() == me ? 1.0 : 0.0;
  } else {
    const int lead = h.s.hands[mine ^ 1].count() - h.s.hands[mine].count();
    result = 1.0 / (1.0 + std::exp(-settings_.cardWeight * lead));
  }
  OwnTree::backup(path, result);
  return result;
}

// The made-up tables follow what the record says of the opponent's hand where it can be read,
// else only the colours it did not follow.
StrongStrategy::Choice StrongStrategy::bestOf(const TableView& view, const Choice* choices,
                                              int count) {
  if (count == 1) return choices[0];
  std::uint64_t deckRandom = nextRandom();
  TableMaker maker(view, deckRandom);
  if (belief_.follow(view, random_)) maker.believe(&belief_);
  if (settings_.treeDepth > 0) tree_.clear();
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
        trial[c] = playOut(made, maker.deck(), view.side(), choices[c], c);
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
    if (pastDeadline()) break;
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

}  // namespace

// Every card it may play now, each with the move it gives when it gives one.
int StrongStrategy::cardChoices(const TableView& view, std::array<Choice, kMostChoices>& choices) {
  const Side me = view.side();
  Table mine;
  mine.hand(me) = view.hand();
  mine.cardInPlay = view.cardInPlay();
  mine.namedColour = view.namedColour();
  int count = 0;
  const HandCards& hand = view.hand();
  forEachChoice(mine, me, [&](int slot, std::optional<Colour> colour) {
    if (count < kMostChoices)
      choices[count++] =
          Choice::of(Choice::Kind::Card, slot, slotGivenUp(hand, me, slot) - 1, colour);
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
      const int taken = slotGivenUp(hand, me, first.slot);
      bool replaced = false;
      forEachChoice(after, me, [&](int slot, std::optional<Colour> colour) {
        const int inHand = slotGivenUp(after.hand(me), me, slot);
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
  return count;
}

// Before its draw it weighs every card it may play against drawing instead; after it, against
// keeping the card and passing. A card held back can be worth more than one played.
Decision StrongStrategy::choose(const TableView& view) {
  if (budget_ > 0) started_ = clock_();
  if (view.colourToName()) return NameColour{colourFor(view)};
  std::array<Choice, kMostChoices> choices{};
  int count = cardChoices(view, choices);
  const bool drawn = view.drawn() != TurnDraw::None;
  if (count == 0) return drawn ? Action{Pass{}} : Action{Draw{}};
  if (settings_.holdBack && count < kMostChoices) {
    if (drawn) {
      choices[count++] = Choice::of(Choice::Kind::Pass);
    } else if (view.hand().count < kHandCapacity) {
      choices[count++] = Choice::of(Choice::Kind::Draw);
    }
  }
  const Choice best = bestOf(view, choices.data(), count);
  if (best.kind == Choice::Kind::Pass) return Pass{};
  if (best.kind == Choice::Kind::Draw) return Draw{};
  return Play{best.slot, best.colour};
}

Colour StrongStrategy::colourFor(const TableView& view) {
  std::array<Choice, kSuits.size()> choices{};
  int count = 0;
  const ColourSet named = coloursToName(view.hand());
  for (Colour c : kSuits)
    if (named.has(c)) choices[count++] = Choice::of(Choice::Kind::Colour, 0, 0, c);
  return *bestOf(view, choices.data(), count).colour;
}

}  // namespace telva
