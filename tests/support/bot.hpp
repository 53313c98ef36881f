#pragma once
// A simple player for whole-game tests, the soak run and benchmarks. It reads the screen the way a
// person does (which prompt is up) and looks at its own hand, then answers with one key at a time:
// it walks the card cursor to the first card it may play and presses Enter, or draws and passes.
// With mischief above 0 it also presses stray keys now and then (toggles, help, arrows, junk).

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"
#include "game/command_line.hpp"
#include "game/state.hpp"

namespace telva::testing {

class Bot {
 public:
  Bot(ScriptedBackend& backend, const GameState& state, int handsToPlay, double mischief = 0.0,
      std::uint64_t seed = 1);
  // Installs itself as the backend's idle player.
  void attach();
  std::optional<Input> nextKey();

  int handsFinished() const { return handsFinished_; }
  long keysPressed() const { return keysPressed_; }

  // The first slot of the player's hand that may be played on the card in play, or 0.
  static int firstPlayableSlot(const GameState& state);

 private:
  // Whether row r of the screen shown holds `text` at `column`, or (column 0) anywhere; reads
  // the cells in place, as long runs ask this for every key.
  bool shows(int r, int column, std::string_view text) const;

  ScriptedBackend& backend_;
  const GameState& state_;
  int handsToPlay_;
  double mischief_;
  std::mt19937_64 random_;
  int handsFinished_ = 0;
  long keysPressed_ = 0;
};

// A run's options with only its seed and computer chosen.
Options seededOptions(std::uint64_t seed, ComputerPlay computer = ComputerPlay::Classic);

// The board's run played by the bot without stray keys, `games` games and then no: the tally it
// ends with. What the text game and the phone layout, played by the same choices, must match.
Tally botRun(const Options& options, int games);

}  // namespace telva::testing
