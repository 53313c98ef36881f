#pragma once
// The game's options, in one table read by the command line, --help and the page's address.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/tone_mode.hpp"

namespace telva {

// How the computer plays: the classic fixed order, the strong one that thinks ahead, or the easy
// one that plays as a beginner does.
enum class ComputerPlay { Classic, Strong, Easy };
// Colour letters on the cards: auto puts them on where colour cannot be seen.
enum class MarksMode { Auto, On, Off };
// The board in a terminal, or the game as lines: sentences, or JSON objects for programs.
enum class TextMode { Off, Plain, Json };
// The page's presentation: the grid, the phone layout, or whichever fits the window (the phone
// layout where it is taller than wide or narrow).
enum class PageLayout { Auto, Grid, Phone };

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
  TextMode text = TextMode::Off;
  PageLayout layout = PageLayout::Auto;  // the page only
  bool showStats = false;                // --stats: print the lifetime record and leave
  bool noStats = false;                  // --no-stats: neither read nor write it, nor a saved run
  bool newRun = false;                   // --new-run: a saved run is not taken up but given up
};

struct OptionEntry {
  std::string_view name;      // --name on the command line, name= in the page's address
  std::string_view synopsis;  // in the usage line: "--seed N", "--tones=auto|bell|off"
  std::string_view label;     // in the list of options: "--seed N", "--tones=M"
  std::string_view help;      // its lines in that list, '\n' between them
  std::string_view takes;     // what a malformed value is told: "takes auto, bell or off"
  std::string_view example;   // a value that works: "bell"
  bool spaced = false;        // the example written "--seed 42" rather than "--tones=bell"
  bool flag = false;          // takes no value
  bool onCommandLine = true;
  bool onPage = false;
  bool number = false;  // in an address only digits and a decimal point
  // Sets the option from its value; false for a value it does not take.
  bool (*apply)(Options& options, const std::string& value) = nullptr;
  bool valueOptional = false;  // given alone ("--text") it takes the empty value
};

std::span<const OptionEntry> optionTable();
// "classic", "strong" or "easy": the word --computer takes for it.
std::string_view computerName(ComputerPlay computer);
// The option of that name (without "--"), or null.
const OptionEntry* findOption(std::string_view name);

}  // namespace telva
