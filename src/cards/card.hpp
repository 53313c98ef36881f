#pragma once
// Card codes, names and points.

#include <string>

#include "game/state.hpp"

namespace telva {

// The card name (colour letter and value token, "B0", "RD2", "XWD4"); leaves both texts in
// state.colorLetter and state.valueToken. Codes outside 1..108 yield empty texts.
std::string cardName(GameState& state, CardCode code);
// Points of the card last named: face value, 20 for D2/R/S, 50 for W/WD4.
int cardPoints(const std::string& valueToken);
// Total points of slots 1..count of a hand.
int handPoints(GameState& state, const Hand& hand, int count);

// The colour a card must match now: the colour named for a W or WD4 in play (empty when none was
// named), else the colour of the card in play.
std::string currentColor(GameState& state);

// True for the eight W and WD4 codes.
bool isWildCode(CardCode code);
// True when a value token is a number ("0".."9").
bool isNumberToken(const std::string& valueToken);

}  // namespace telva
