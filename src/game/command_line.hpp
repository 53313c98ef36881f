#pragma once
// The command line: the game's one word (F for a fast start) and the "--" options around it,
// read by the table of options.

#include <string>
#include <string_view>
#include <vector>

#include "game/options.hpp"

namespace telva {

struct ParsedCommandLine {
  Options options;
  std::string error;  // non-empty: one line for standard error, exit status 2
};

// args excludes the program's name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
// Whether the cards carry their colour letters: auto is on when the terminal shows fewer than 8
// colours or NO_COLOR (`noColor`, null when unset) is set to something.
bool marksWanted(MarksMode mode, int terminalColors, const char* noColor);

// The text of --help: its usage line and its list of options come from the table.
std::string usageText();
// What the command line tells a malformed value of the option.
std::string commandLineError(const OptionEntry& option);
// What it tells a word that starts with a dash and names no option ("--computr=strong").
std::string unknownOptionError(std::string_view word);

}  // namespace telva
