#pragma once
// The shared variables of one run. Slots are 1-based as the game counts them: slot 0 of the deck
// and of each hand is never used.

#include <array>
#include <cstdint>
#include <string>

namespace telva {

using CardCode = std::int16_t;  // 1..108 a card, 0 an empty slot or the end of a hand

inline constexpr int kDeckSize = 108;
inline constexpr int kHandCapacity = 28;

using Deck = std::array<CardCode, kDeckSize + 1>;
using Hand = std::array<CardCode, kHandCapacity + 1>;

// Flags are 0 for false and -1 for true, as everywhere in the game.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;
inline constexpr std::int16_t kCheatOff = 0;
inline constexpr std::int16_t kCheatOn = -1;
inline constexpr std::int16_t kSuperCheat = 99;

struct GameState {
  Deck deck{};
  std::int16_t nextDeckIndex = 0;
  Hand playerHand{};
  std::int16_t playerCount = 0;
  Hand computerHand{};
  std::int16_t computerCount = 0;
  CardCode cardInPlay = 0;
  std::string wildColor;
  std::string colorLetter;
  std::string valueToken;
  std::int16_t cursorIndex = 0;
  std::int16_t playersTurn = 0;
  std::int16_t playerHasDrawn = 0;
  std::int16_t playRefused = 0;
  std::int16_t playAgain = 0;
  std::int16_t computerPlayed = 0;
  std::int16_t soundMode = 0;
  std::int16_t cheatMode = 0;
  std::int16_t fastStart = 0;
  std::int32_t gameNumber = 0;  // counted on for the whole run, so 32-bit like the scores
  std::int16_t handTopRow = 0;
  std::int16_t handLeftColumn = 0;
  std::int16_t handRightColumn = 0;
  std::int16_t lastCardRow = 0;
  std::int16_t lastCardColumn = 0;
  std::int16_t savedRow = 0;
  std::int16_t savedColumn = 0;
  // Scores over a long run would overflow 16 bits, so they are 32-bit.
  std::int32_t handScore = 0;
  std::int32_t playerTotal = 0;
  std::int32_t computerTotal = 0;
  std::int32_t playerWins = 0;
  std::int32_t computerWins = 0;
};

}  // namespace telva
