#pragma once
// The shared variables of one run: the table of the hand being played and what the game keeps
// around it.

#include <cstdint>

#include "rules/table.hpp"

namespace telva {

// Flags are 0 for false and -1 for true, as everywhere in the game.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;
inline constexpr std::int16_t kCheatOff = 0;
inline constexpr std::int16_t kCheatOn = -1;
inline constexpr std::int16_t kSuperCheat = 99;

struct GameState {
  Table table;
  std::int16_t cursorIndex = 0;
  std::int16_t soundMode = 0;
  std::int16_t cheatMode = 0;
  std::int16_t fastStart = 0;
  bool marks = false;           // every card face and the cheat line carry the colour's letter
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
