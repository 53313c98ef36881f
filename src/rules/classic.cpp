#include "rules/classic.hpp"

#include <algorithm>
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

// In the order the count visits them, so that among equal counts the later one wins.
constexpr std::array<Colour, 4> kCountOrder = {Colour::Yellow, Colour::Green, Colour::Blue,
                                               Colour::Red};
// Counts above this are all treated alike.
constexpr int kHighestThreshold = 10;

}  // namespace

std::optional<int> classicCard(const TableView& view) {
  const Target t = targetOf(view);
  const HandCards& hand = view.hand();
  // The first slot of every kind of card the order asks about, found in one pass from the back
  // (the strong computer asks this many times a move, when it plays hands on).
  int colourDrawTwo = 0, colourWord = 0, anyDrawTwo = 0, ofColour = 0, wildDrawFour = 0,
      sameFace = 0, wild = 0;
  for (int i = std::min(hand.count, kHandCapacity); i >= 1; --i) {
    const CardCode card = hand.cards[i];
    if (!isCard(card)) continue;
    const Face f = faceOf(card);
    if (t.colour && colourOf(card) == *t.colour) {
      ofColour = i;
      if (f == Face::DrawTwo) colourDrawTwo = i;
      if (isReverseOrSkip(f)) colourWord = i;
    }
    if (f == Face::DrawTwo) anyDrawTwo = i;
    if (f == Face::WildDrawFour) wildDrawFour = i;
    if (f == t.face) sameFace = i;
    if (f == Face::Wild) wild = i;
  }
  // Hold on to a Draw Two of the colour: play a Reverse or Skip of that colour first to keep the
  // move.
  if (colourDrawTwo != 0) return colourWord != 0 ? colourWord : colourDrawTwo;
  if (t.face == Face::DrawTwo && anyDrawTwo != 0) return anyDrawTwo;
  if (colourWord != 0) return colourWord;
  if (ofColour != 0) return ofColour;
  // No card of the colour is left here, so a Wild Draw Four is a fair play.
  if (wildDrawFour != 0) return wildDrawFour;
  if (sameFace != 0) return sameFace;
  if (wild != 0) return wild;
  return std::nullopt;
}

std::optional<int> classicAfterDraw(const TableView& view) {
  const HandCards& hand = view.hand();
  // A full hand took no card: nothing new to play.
  if (view.drawn() != TurnDraw::Took || hand.count < 1) return std::nullopt;
  if (view.verdict(hand.count) == Verdict::Accepted) return hand.count;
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

Player& classicComputer() {
  static ClassicStrategy classic;
  return classic;
}

Action playOrDraw(const TableView& view, std::optional<int> slot, Colour colour) {
  if (!slot) return view.drawn() == TurnDraw::None ? Action{Draw{}} : Action{Pass{}};
  if (!isWildCode(view.hand().cards[*slot])) return Play{*slot, std::nullopt};
  return Play{*slot, colour};
}

Decision ClassicStrategy::choose(const TableView& view) {
  // A wild card leaves the colour count as it was: the colour is the same before and after it.
  if (view.colourToName()) return NameColour{classicColour(view)};
  return playOrDraw(view,
                    view.drawn() == TurnDraw::None ? classicCard(view) : classicAfterDraw(view),
                    classicColour(view));
}

}  // namespace telva
