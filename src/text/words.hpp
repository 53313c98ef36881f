#pragma once
// Cards, colours and hands in words, as the text game says them and the page's live region reads
// them: "red 7", "green Skip", "Wild Draw Four"; a hand as "1 red 8, 2 blue 0".

#include <string>
#include <string_view>
#include <vector>

#include "rules/table.hpp"

namespace telva {

// "blue", "green", "red", "yellow"; "wild" for the wild cards' own colour.
std::string_view colourWord(Colour colour);
// Empty for a code that is no card.
std::string cardWords(CardCode code);
// The cards of a hand with their numbers: "1 red 8, 2 blue 0"; "no cards" for an empty hand.
std::string numberedHand(const HandCards& hand);
// The cards of a hand without numbers, as the cheat display shows them: by colour only
// ("blue, red, wild") or in full ("blue 5, Wild").
std::string listedHand(const HandCards& hand, bool fullCards);
// Each card of a hand in words, in full or by its colour alone.
std::vector<std::string> cardList(const HandCards& hand, bool fullCards = true);
// "1 card", "7 cards".
std::string cardCount(int n);

}  // namespace telva
