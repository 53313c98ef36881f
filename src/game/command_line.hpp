#pragma once
// The command line: the game's one word (F for a fast start) and the "--" options around it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/tone_mode.hpp"

namespace telva {

// How the computer plays: the classic fixed order, or the strong one that thinks ahead.
enum class ComputerPlay { Classic, Strong };
// Colour letters on the cards: auto puts them on where colour cannot be seen.
enum class MarksMode { Auto, On, Off };

struct Options {
  bool fastStart = false;
  bool showHelp = false;
  bool showVersion = false;
  std::optional<std::uint64_t> seed;
  double pace = 1.0;
  ToneMode tones = ToneMode::Auto;
  ComputerPlay computer = ComputerPlay::Classic;
  MarksMode marks = MarksMode::Auto;
  bool mouse = true;  // clicks, where the terminal reports them
};

struct ParsedCommandLine {
  Options options;
  std::string error;  // non-empty: one line for standard error, exit status 2
};

// args excludes the program's name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
// Whether the cards carry their colour letters: auto is on when the terminal shows fewer than 8
// colours or NO_COLOR (`noColor`, null when unset) is set to something.
bool marksWanted(MarksMode mode, int terminalColors, const char* noColor);

// The text of --help.
std::string usageText();

}  // namespace telva
