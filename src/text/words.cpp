/*
 * Puts cards and hands into English. cardWords joins colourWord and faceWords for one card;
 * numberedHand and cardList go through a hand from slot 1, and listedHand joins what cardList
 * gives. The hand's size is first bounded by heldCards.
 */
#include "text/words.hpp"

#include <algorithm>

namespace telva {

namespace {

std::string_view faceWords(Face face) {
  switch (face) {
    case Face::DrawTwo:
      return "Draw Two";
    case Face::Reverse:
      return "Reverse";
    case Face::Skip:
      return "Skip";
    case Face::Wild:
      return "Wild";
    case Face::WildDrawFour:
      return "Wild Draw Four";
    default:
      break;
  }
  return faceToken(face);  // a number card's digit
}

int heldCards(const HandCards& hand) {
  // Keeps the slot loops within kHandCapacity whatever the count holds; a count of -1 reads as an
  // empty hand.
  return std::clamp(hand.count, 0, kHandCapacity);
}

}  // namespace

std::string_view colourWord(Colour colour) {
  constexpr std::string_view kWords[] = {"blue", "green", "red", "yellow", "wild"};
  // The enum's value is the index, so the order of the words must follow Colour's.
  return kWords[static_cast<int>(colour)];
}

std::string cardWords(CardCode code) {
  if (!isCard(code)) return {};
  const Face face = faceOf(code);
  // A wild card gets no colour word in front: "Wild", where a coloured card gives "red Skip".
  if (isWild(face)) return std::string(faceWords(face));
  std::string words(colourWord(colourOf(code)));
  words += ' ';
  words += faceWords(face);
  return words;
}

std::string numberedHand(const HandCards& hand) {
  const int count = heldCards(hand);
  if (count == 0) return "no cards";
  std::string words;
  for (int slot = 1; slot <= count; ++slot) {
    if (slot > 1) words += ", ";
    words += std::to_string(slot);
    words += ' ';
    words += cardWords(hand.cards[slot]);
  }
  return words;
}

std::vector<std::string> cardList(const HandCards& hand, bool fullCards) {
  std::vector<std::string> cards;
  for (int slot = 1; slot <= heldCards(hand); ++slot) {
    const CardCode card = hand.cards[slot];
    // By colour, a wild card comes out as "wild"; in full, as "Wild" or "Wild Draw Four".
    cards.push_back(fullCards ? cardWords(card) : std::string(colourWord(colourOf(card))));
  }
  return cards;
}

std::string listedHand(const HandCards& hand, bool fullCards) {
  const std::vector<std::string> cards = cardList(hand, fullCards);
  if (cards.empty()) return "no cards";
  std::string words;
  for (const std::string& card : cards) {
    if (!words.empty()) words += ", ";
    words += card;
  }
  return words;
}

std::string cardCount(int n) {
  return std::to_string(n) + (n == 1 ? " card" : " cards");
}

}  // namespace telva
