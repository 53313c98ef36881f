#include "rules/classic.hpp"

#include "rules/hand_index.hpp"

namespace telva {

namespace {

std::uint8_t colourToFollow(const TableView& v) {
  const std::optional<Colour> c = v.currentColour();
  return c ? static_cast<std::uint8_t>(*c) : kNoColour;
}

std::uint8_t inPlayCode(const TableView& v) {
  const CardCode inPlay = v.cardInPlay();
  return static_cast<std::uint8_t>(isCard(inPlay) ? inPlay : 0);
}

// Inline: asked at every move before a draw, with an index built for it just before.
inline std::optional<int> classicCardOf(const TableView& view, const HandIndex& index) {
  const int place = classicPlace(index, colourToFollow(view), inPlayCode(view));
  if (place < 0) return std::nullopt;
  return place + 1;
}

// The action for the slot chosen, or for none. playOrDraw reads the colour for a wild card alone:
// only then is it counted.
template <class CountColour>
Action classicAction(const TableView& view, std::optional<int> slot, CountColour count) {
  const bool wild = slot && isWildCode(view.hand().cards[*slot]);
  return playOrDraw(view, slot, wild ? count() : Colour::Red);
}

}  // namespace

std::optional<int> classicCard(const TableView& view) {
  return classicCardOf(view, HandIndex::of(view.hand()));
}

// The card just drawn is the hand's last.
std::optional<int> classicAfterDraw(const TableView& view) {
  // A full hand took no card: nothing new to play.
  if (view.drawn() != TurnDraw::Took || view.hand().count < 1) return std::nullopt;
  const int drawn = view.hand().count;
  if (view.verdict(drawn) != Verdict::Accepted) return std::nullopt;
  return drawn;
}

Colour classicColour(const TableView& view) {
  return classicColourOf(HandIndex::of(view.hand()));
}

Player& classicComputer() {
  static ClassicStrategy classic;
  return classic;
}

Action playOrDraw(const TableView& view, std::optional<int> slot, Colour colour) {
  // With no card to play, a draw that met a full hand also counts as made and leads to a pass.
  if (!slot) return view.drawn() == TurnDraw::None ? Action{Draw{}} : Action{Pass{}};
  if (!isWildCode(view.hand().cards[*slot])) return Play{*slot, std::nullopt};
  return Play{*slot, colour};
}

Decision ClassicStrategy::choose(const TableView& view) {
  // A wild card leaves the colour count as it was: the colour is the same before and after it.
  if (view.colourToName()) return NameColour{classicColour(view)};
  // After the draw only the card drawn may go: the hand's index is made only for its colour.
  if (view.drawn() != TurnDraw::None)
    return classicAction(view, classicAfterDraw(view), [&] { return classicColour(view); });
  const HandIndex index = HandIndex::of(view.hand());
  return classicAction(view, classicCardOf(view, index), [&] { return classicColourOf(index); });
}

}  // namespace telva
