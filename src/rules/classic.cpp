/*
 * Chooses the classic computer's action from its view of the table. ClassicStrategy::choose builds
 * one HandIndex and uses it for both the card and the colour. A colour waiting to be named is
 * answered first; otherwise the phase of the draw picks the card rule, and playOrDraw turns its
 * result into an action.
 */
#include "rules/classic.hpp"

#include "rules/hand_index.hpp"

namespace telva {

namespace {

std::uint8_t colourToFollow(const TableView& v) {
  const std::optional<Colour> c = v.currentColour();
  return c ? static_cast<std::uint8_t>(*c) : kNoColour;
}

std::optional<int> classicCardOf(const TableView& view, const HandIndex& index) {
  const CardCode inPlay = view.cardInPlay();
  // The place counts from 0 and is negative for no card, while hand slots count from 1: place 0
  // becomes slot 1.
  const int place = classicPlace(index, colourToFollow(view),
                                 static_cast<std::uint8_t>(isCard(inPlay) ? inPlay : 0));
  if (place < 0) return std::nullopt;
  return place + 1;
}

}  // namespace

std::optional<int> classicCard(const TableView& view) {
  return classicCardOf(view, HandIndex::of(view.hand()));
}

std::optional<int> classicAfterDraw(const TableView& view) {
  const HandCards& hand = view.hand();
  // A full hand took no card: nothing new to play.
  if (view.drawn() != TurnDraw::Took || hand.count < 1) return std::nullopt;
  // A draw appends to the hand, so the last slot holds the new card.
  if (view.verdict(hand.count) == Verdict::Accepted) return hand.count;
  return std::nullopt;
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
  const HandIndex index = HandIndex::of(view.hand());
  if (view.colourToName()) return NameColour{classicColourOf(index)};
  return playOrDraw(
      view, view.drawn() == TurnDraw::None ? classicCardOf(view, index) : classicAfterDraw(view),
      classicColourOf(index));
}

}  // namespace telva
