#pragma once
// A run kept between two starts of the game: everything that decides what comes next (the hand
// under way with its deck and record, the run's random source, the settings, the tally, the
// computer and its own state, where the run stands), as one value and as text. Where the text is
// kept is the back end's (a file in the terminal, the browser's storage in the page). The reader
// is strict: a text that is damaged, cut short, of a later version, of another deck or of a state
// no play reaches is refused with a short reason, never half read.

#include <cstddef>
#include <string>
#include <string_view>

#include "game/options.hpp"
#include "game/state.hpp"

namespace telva {

// Where the run stands: in a hand (its phase says where in it), or at "Play again?" after a hand
// that is over and in the tally.
enum class RunStage : std::uint8_t { InHand, PlayAgain };

struct SavedRun {
  RunState run;  // the hand, the run's random source, the settings, the tally
  ComputerPlay computer = ComputerPlay::Classic;
  RunStage stage = RunStage::InHand;
  std::string began;          // "2026-01-02": the local date the run began
  std::string computerState;  // the computer player's own (empty for classic); any bytes
};

// The form this TELVA writes; one of a later form is left alone.
inline constexpr int kSavedRunVersion = 1;
// A run is a few kilobytes, more in a long hand; a text much larger is not one.
inline constexpr std::size_t kLargestSavedRunBytes = 4 << 20;

// A comment, the version, one field a line, the hand's record a move a line, and a checksum of
// all before it. The same run gives the same bytes.
std::string formatSavedRun(const SavedRun& run);

struct ParsedSavedRun {
  enum class Kind { Read, Damaged, Later };
  Kind kind = Kind::Damaged;
  SavedRun saved;       // with Read
  std::string problem;  // with Damaged: what is wrong, in a few words; with Later: the version
};
// Read: exactly what formatSavedRun wrote (formatting it again gives the same bytes), and a run
// play can reach. A tally must fit the stage: in a hand, every game before it won by a side; at
// "Play again?", every game including this one, the hand's score the last one added.
ParsedSavedRun parseSavedRun(std::string_view text);

}  // namespace telva
