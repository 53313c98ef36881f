#include "rules/classic.hpp"

#include <array>

namespace telva {

namespace {

// What the card in play asks for: the colour to match and the face.
struct Target {
  std::optional<Colour> colour;  // none while a wild card is in play with no colour named
  std::optional<Face> face;
};

Target targetOf(const TableView& v) {
  Target t;
  t.colour = v.currentColour();
  if (isCard(v.cardInPlay())) t.face = faceOf(v.cardInPlay());
  return t;
}

bool isReverseOrSkip(Face f) {
  return f == Face::Reverse || f == Face::Skip;
}

// The first slot of the hand whose card passes `test`, or none.
template <typename Test>
std::optional<int> firstSlot(const HandCards& hand, Test test) {
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    if (isCard(hand.cards[i]) && test(colourOf(hand.cards[i]), faceOf(hand.cards[i]))) return i;
  return std::nullopt;
}

bool follows(const Target& t, CardCode card) {
  const Face f = faceOf(card);
  return (t.colour && colourOf(card) == *t.colour) || isWild(f) || f == t.face;
}

// In the order the count visits them, so that among equal counts the later one wins.
constexpr std::array<Colour, 4> kCountOrder = {Colour::Yellow, Colour::Green, Colour::Blue,
                                               Colour::Red};
// Counts above this are all treated alike.
constexpr int kHighestThreshold = 10;

}  // namespace

std::optional<int> classicCard(const TableView& view) {
  const Target t = targetOf(view);
  const HandCards& hand = view.hand();
  const auto ofColour = [&t](Colour c) { return t.colour && c == *t.colour; };
  const auto colourDrawTwo = [&](Colour c, Face f) { return ofColour(c) && f == Face::DrawTwo; };
  const auto colourWord = [&](Colour c, Face f) { return ofColour(c) && isReverseOrSkip(f); };

  // Hold on to a Draw Two of the colour: play a Reverse or Skip of that colour first to keep the
  // move.
  if (firstSlot(hand, colourDrawTwo)) {
    if (auto slot = firstSlot(hand, colourWord)) return slot;
    return firstSlot(hand, colourDrawTwo);
  }
  if (t.face == Face::DrawTwo) {
    if (auto slot = firstSlot(hand, [](Colour, Face f) { return f == Face::DrawTwo; })) return slot;
  }
  if (auto slot = firstSlot(hand, colourWord)) return slot;
  if (auto slot = firstSlot(hand, [&](Colour c, Face) { return ofColour(c); })) return slot;
  // No card of the colour is left here, so a Wild Draw Four is a fair play.
  if (auto slot = firstSlot(hand, [](Colour, Face f) { return f == Face::WildDrawFour; }))
    return slot;
  if (auto slot = firstSlot(hand, [&](Colour, Face f) { return f == t.face; })) return slot;
  return firstSlot(hand, [](Colour, Face f) { return f == Face::Wild; });
}

std::optional<int> classicAfterDraw(const TableView& view) {
  const HandCards& hand = view.hand();
  // A full hand took no card: nothing new to play.
  if (view.drawn() != TurnDraw::Took || hand.count < 1) return std::nullopt;
  if (follows(targetOf(view), hand.cards[hand.count])) return hand.count;
  return std::nullopt;
}

Colour classicColour(const TableView& view) {
  std::array<int, kCountOrder.size()> counts{};
  const HandCards& hand = view.hand();
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i)
    for (std::size_t c = 0; c < kCountOrder.size(); ++c)
      if (isCard(hand.cards[i]) && colourOf(hand.cards[i]) == kCountOrder[c]) ++counts[c];
  for (int k = kHighestThreshold; k >= 0; --k) {
    std::optional<Colour> choice;
    for (std::size_t c = 0; c < kCountOrder.size(); ++c)
      if (counts[c] > k) choice = kCountOrder[c];
    if (choice) return *choice;
  }
  // A hand of wild cards only still names a colour, so the next card has one to match.
  return Colour::Red;
}

Strategy& classicComputer() {
  static ClassicStrategy classic;
  return classic;
}

std::optional<int> ClassicStrategy::chooseCard(const TableView& view) {
  return view.drawn() == TurnDraw::None ? classicCard(view) : classicAfterDraw(view);
}

}  // namespace telva
