/*
 * Maps option names to entries that carry their own help text and know how to set their field of
 * Options. A reader calls findOption() with the name, then the entry's apply with the value as
 * text; false means the value was refused. The help text walks the same table through
 * optionTable(), so the order of the entries is their order on screen. The small parsers above the
 * table write their result just on success, so a refused value leaves the option as it was.
 */
#include "game/options.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace telva {

namespace {

// Takes decimal digits that fit 64 bits. The first character must be a digit because strtoull
// itself skips blanks and accepts a sign: it would turn "-1" into 18446744073709551615.
bool parseSeed(const std::string& text, std::uint64_t& out) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  // strtoull sets errno on overflow but does not clear it on success, so an error left from
  // earlier would look like an overflow here.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  // end stops at the first character not read: "42x" leaves it on the x, and the seed is refused.
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool parsePace(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan". NaN compares false with both bounds, so the range test
  // alone would let it through. Text with no number in it, such as "x", leaves end at its start
  // and fails the test of *end.
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0 || v > 100) return false;
  out = v;
  return true;
}

// The value among `words` sets `out` to the matching one of `values`.
template <typename T, std::size_t N>
bool oneOf(const std::string& value, const std::string_view (&words)[N], const T (&values)[N],
           T& out) {
  // The arrays are paired by position: N makes their lengths agree at compile time, but nothing
  // checks their order. The match is exact, so "On" is not "on".
  for (std::size_t i = 0; i < N; ++i)
    if (value == words[i]) {
      out = values[i];
      return true;
    }
  return false;
}

// The values array given with either list must follow the list's order.
constexpr std::string_view kOnOff[] = {"on", "off"};
constexpr std::string_view kAutoOnOff[] = {"auto", "on", "off"};

// clang-format off
constexpr OptionEntry kOptions[] = {
    {"seed", "--seed N", "--seed N", "deal from seed N instead of the clock, to replay a run",
     "needs a whole number from 0 up", "42", true, false, true, true, true,
     [](Options& o, const std::string& v) {
       // The five bools before each apply are spaced, flag, onCommandLine, onPage and number, in
       // the order of OptionEntry. The seed goes through a local because o.seed is an optional,
       // which stays unset when the text is refused.
       std::uint64_t seed = 0;
       if (!parseSeed(v, seed)) return false;
       o.seed = seed;
       return true;
     }},
    {"pace", "--pace X", "--pace X",
     "scale every pause by X, 0 to 100 (0 skips them, 0.5 is twice\n"
     "as fast)",
     "needs a number from 0 to 100", "0.5", true, false, true, true, true,
     [](Options& o, const std::string& v) { return parsePace(v, o.pace); }},
    {"tones", "--tones=auto|bell|off", "--tones=M",
     "auto: pitched tones when a sound device opens, else the bell;\n"
     "bell: always the terminal bell; off: silent",
     "takes auto, bell or off", "bell", false, false, true, false, false,
     [](Options& o, const std::string& v) {
       constexpr std::string_view words[] = {"auto", "bell", "off"};
       constexpr ToneMode modes[] = {ToneMode::Auto, ToneMode::Bell, ToneMode::Off};
       return oneOf(v, words, modes, o.tones);
     }},
    {"fast", "", "", "", "takes 1 (a fast start) or 0", "", false, false, false, true, false,
     [](Options& o, const std::string& v) {
       if (v != "1" && v != "0") return false;
       // Can turn the fast start on but not off: "0" is accepted and leaves one already set.
       o.fastStart = o.fastStart || v == "1";
       return true;
     }},
    {"computer", "--computer=classic|strong|easy", "--computer=P",
     "classic (the default): the computer's fixed order of preference;\n"
     "strong: it thinks ahead over what it can see of the table;\n"
     "easy: it plays as a beginner does, for children and new players",
     "takes classic, strong or easy", "strong", false, false, true, true, false,
     [](Options& o, const std::string& v) {
       constexpr std::string_view words[] = {"classic", "strong", "easy"};
       constexpr ComputerPlay plays[] = {ComputerPlay::Classic, ComputerPlay::Strong,
                                         ComputerPlay::Easy};
       return oneOf(v, words, plays, o.computer);
     }},
    {"marks", "--marks=auto|on|off", "--marks=M",
     "the color's letter (B G R Y) on every card: auto puts it on when\n"
     "the terminal shows fewer than 8 colors or NO_COLOR is set",
     "takes auto, on or off", "on", false, false, true, true, false,
     [](Options& o, const std::string& v) {
       constexpr MarksMode modes[] = {MarksMode::Auto, MarksMode::On, MarksMode::Off};
       return oneOf(v, kAutoOnOff, modes, o.marks);
     }},
    {"mouse", "--mouse=on|off", "--mouse=M",
     "on (the default): a click does what its key does, where the\n"
     "terminal reports the mouse (select text with Shift); off: no mouse",
     "takes on or off", "off", false, false, true, true, false,
     [](Options& o, const std::string& v) {
       // Paired with kOnOff: "off" is at index 1, which picks false.
       constexpr bool on[] = {true, false};
       return oneOf(v, kOnOff, on, o.mouse);
     }},
    {"text", "--text[=json]", "--text[=F]",
     "the game as lines on standard output, commands typed as lines:\n"
     "for screen readers, braille and pipes; json: a JSON object a\n"
     "line, for programs (doc/protocol.md)",
     "takes json, or nothing for plain lines", "json", false, false, true, false, false,
     [](Options& o, const std::string& v) {
       // The empty word is what a bare --text passes, since valueOptional (the true after this
       // function) stops parseCommandLine() from taking the next argument as the value. So "--text
       // json" gives plain lines, and "--text=json" the objects.
       constexpr std::string_view words[] = {"", "plain", "json"};
       constexpr TextMode modes[] = {TextMode::Plain, TextMode::Plain, TextMode::Json};
       return oneOf(v, words, modes, o.text);
     },
     true},
    {"layout", "", "", "", "takes auto, grid or phone", "phone", false, false, false, true, false,
     [](Options& o, const std::string& v) {
       // For the page alone: onCommandLine is false, so parseCommandLine() answers --layout as an
       // unknown option.
       constexpr std::string_view words[] = {"auto", "grid", "phone"};
       constexpr PageLayout layouts[] = {PageLayout::Auto, PageLayout::Grid, PageLayout::Phone};
       return oneOf(v, words, layouts, o.layout);
     }},
    {"stats", "--stats", "--stats",
     "print the lifetime record against each computer and leave; it is\n"
     "kept in $XDG_STATE_HOME/telva/stats (~/.local/state/telva/stats)",
     "", "", false, true, true, false, false,
     [](Options& o, const std::string&) { return o.showStats = true; }},
    {"no-stats", "--no-stats", "--no-stats",
     "play without reading or writing the record, nor keeping the run\n"
     "(for bots and tests)", "", "", false, true, true, false, false,
     [](Options& o, const std::string&) { return o.noStats = true; }},
    {"new-run", "--new-run", "--new-run",
     "a new run, not the one saved: that one is given up (a game under\n"
     "way in it counts as unfinished)", "", "", false, true, true, false, false,
     [](Options& o, const std::string&) { return o.newRun = true; }},
    // The page's "New run" control opens the page with it.
    {"new", "", "", "", "takes 1", "1", false, false, false, true, true,
     [](Options& o, const std::string& v) { return v == "1" && (o.newRun = true); }},
    {"help", "--help", "-h, --help", "this text", "", "", false, true, true, false, false,
     [](Options& o, const std::string&) { return o.showHelp = true; }},
    {"version", "--version", "-V, --version", "the version", "", "", false, true, true, false, false,
     [](Options& o, const std::string&) { return o.showVersion = true; }},
};
// clang-format on

}  // namespace

// The span views a constant table, so it and pointers to its entries stay valid for the whole
// program.
std::span<const OptionEntry> optionTable() {
  return kOptions;
}

// Finds entries meant for the page alone too, so a caller must still check onCommandLine or
// onPage. A bare "--" arrives as an empty name, which no entry has, and gives null.
const OptionEntry* findOption(std::string_view name) {
  for (const OptionEntry& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

// These words repeat those in the computer entry of the table; a computer added or renamed there
// needs the same change here, or it is reported as "classic" or by its old name.
std::string_view computerName(ComputerPlay computer) {
  switch (computer) {
    case ComputerPlay::Strong:
      return "strong";
    case ComputerPlay::Easy:
      return "easy";
    case ComputerPlay::Classic:
      break;
  }
  return "classic";
}

}  // namespace telva
