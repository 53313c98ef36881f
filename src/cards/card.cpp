/*
 * Turns card codes into colours, tokens and points by arithmetic on four colour blocks of 27
 * codes. Naming a card leaves its two texts in the game state, where the colour and hand-total
 * lookups read them back.
 */
#include "cards/card.hpp"

#include <array>

namespace telva {

namespace {

constexpr int kBlockSize = 27;

// Value token by position 1..27 within a colour block.
const std::array<const char*, kBlockSize + 1> kTokenAt = {
    "",  "0", "1", "1", "2", "2", "3",  "3",  "4", "4", "5", "5", "6", "6",
    "7", "7", "8", "8", "9", "9", "D2", "D2", "R", "R", "S", "S", "W", "WD4"};

constexpr std::array<const char*, 4> kColourOfBlock = {"B", "G", "R", "Y"};

}  // namespace

bool isWildCode(CardCode code) {
  if (code < 1 || code > kDeckSize) return false;
  // Taking 1 off before dividing keeps a block's last card in its block: code 54 gives 54 - 27 * 1
  // = 27, a WD4.
  const int position = code - kBlockSize * ((code - 1) / kBlockSize);
  return position >= 26;
}

std::string cardName(GameState& state, CardCode code) {
  if (code < 1 || code > kDeckSize) {
    state.colorLetter.clear();
    state.valueToken.clear();
    return {};
  }
  const int block = (code - 1) / kBlockSize;
  const int position = code - kBlockSize * block;
  state.colorLetter = isWildCode(code) ? "X" : kColourOfBlock[block];
  state.valueToken = kTokenAt[position];
  return state.colorLetter + state.valueToken;
}

// Compares as text: letters sort after "9", so "D2" or "WD4" fails.
bool isNumberToken(const std::string& valueToken) {
  return !valueToken.empty() && valueToken >= "0" && valueToken <= "9";
}

int cardPoints(const std::string& valueToken) {
  if (isNumberToken(valueToken)) return valueToken[0] - '0';
  if (valueToken == "D2" || valueToken == "R" || valueToken == "S") return 20;
  if (valueToken == "W" || valueToken == "WD4") return 50;
  return 0;
}

// Overwrites both state texts, unless a wild card is in play.
std::string currentColor(GameState& state) {
  if (isWildCode(state.cardInPlay)) return state.wildColor;
  cardName(state, state.cardInPlay);
  return state.colorLetter;
}

// Leaves the state texts naming the last card counted; a code outside the deck adds 0.
int handPoints(GameState& state, const Hand& hand, int count) {
  int total = 0;
  for (int i = 1; i <= count && i <= kHandCapacity; ++i) {
    cardName(state, hand[i]);
    total += cardPoints(state.valueToken);
  }
  return total;
}

}  // namespace telva
