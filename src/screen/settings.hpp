#pragma once
// What the board is drawn with, as the player set it. The run keeps them (game/state.hpp); the
// board only reads them.

#include <cstdint>

namespace telva {

// How much of the computer's hand its line shows: nothing, each card's colour, colour and value.
enum class Cheat : std::uint8_t { Off, ByColour, Full };

struct Settings {
  bool fastStart = false;    // for the whole run: short title, no key legend
  bool marks = false;        // every card face and the cheat line carry the colour's letter
  bool sound = false;        // prompt beeps; off again at the start of every game
  Cheat cheat = Cheat::Off;  // off again at the start of every game
  bool operator==(const Settings&) const = default;
};

}  // namespace telva
