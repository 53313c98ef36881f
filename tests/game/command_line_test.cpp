/*
 * Tests how parseCommandLine turns a list of words into options or a one-line error, along with
 * the usage text and the rule for showing marks. The tests pass the words without a program name
 * and read back the options and the error. Several errors are compared in full, so a reworded
 * message has to be changed here too. An empty list shows the defaults.
 */
#include "game/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace telva {
namespace {

struct FastCase {
  std::vector<std::string> args;
  bool fast;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// FastCase. The brackets keep empty and blank words visible when a case fails.
void PrintTo(const FastCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << '[' << a << ']';
}

class FastStartWord : public ::testing::TestWithParam<FastCase> {};

// The words left after the options are judged by their first non-blank character, F or f. In "go
// fast" that is g, so the start is not fast; the empty word before "f" is passed over, and blanks
// alone count as no.
TEST_P(FastStartWord, FirstNonBlankCharacterDecides) {
  const auto parsed = parseCommandLine(GetParam().args);
  EXPECT_TRUE(parsed.error.empty());
  EXPECT_EQ(parsed.options.fastStart, GetParam().fast);
}

INSTANTIATE_TEST_SUITE_P(
    Words, FastStartWord,
    ::testing::Values(FastCase{{}, false}, FastCase{{"F"}, true}, FastCase{{"f"}, true},
                      FastCase{{"fast"}, true}, FastCase{{"  Fx"}, true}, FastCase{{"xF"}, false},
                      FastCase{{"", "f"}, true}, FastCase{{"go", "fast"}, false},
                      FastCase{{"   "}, false},
                      // Options come out first; the rule applies to what is left.
                      FastCase{{"--seed", "3", "F"}, true}, FastCase{{"--pace=0", "f"}, true},
                      FastCase{{"x-ray", "F"}, false}));

// A word that starts with a dash and names no option is refused, with the word, whatever else
// the line holds: a typo must not play another game than the one asked for.
TEST(CommandLine, WordsWithADashThatNameNoOptionAreRefused) {
  // named is the word the message must quote, without any value: "--computr=strong" is reported as
  // "--computr". The cases also fix that upper and lower case differ ("--Seed") and that a lone
  // "-" or "--" has no special meaning.
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"--computr=strong"}, "--computr"},
      {{"--computr", "strong"}, "--computr"},
      {{"F", "--fancy"}, "--fancy"},
      {{"--seed", "3", "-v"}, "-v"},
      {{"-x"}, "-x"},
      {{"-"}, "-"},
      {{"--"}, "--"},
      {{"--fast=1"}, "--fast"},  // an address setting, not an option
      {{"--Seed=3"}, "--Seed"},
  };
  for (const auto& c : cases) {
    const auto parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.error, "telva: there is no option " + c.named + " (telva --help lists them)")
        << c.args[0];
  }
  // The value of an option may start with a dash; it is the option that refuses it.
  EXPECT_EQ(parseCommandLine({"--pace", "-1"}).error, commandLineError(*findOption("pace")));
}

// A value may be the next word or follow an equals sign. Without --seed the optional stays empty,
// so a caller can tell no seed from seed 0.
TEST(CommandLine, SeedAndPaceInBothForms) {
  auto a = parseCommandLine({"--seed", "42", "--pace", "0.5"});
  ASSERT_TRUE(a.error.empty());
  EXPECT_EQ(a.options.seed, 42u);
  EXPECT_DOUBLE_EQ(a.options.pace, 0.5);
  auto b = parseCommandLine({"--seed=7", "--pace=0"});
  ASSERT_TRUE(b.error.empty());
  EXPECT_EQ(b.options.seed, 7u);
  EXPECT_DOUBLE_EQ(b.options.pace, 0.0);
  auto c = parseCommandLine({});
  EXPECT_FALSE(c.options.seed.has_value());
  EXPECT_DOUBLE_EQ(c.options.pace, 1.0);
}

TEST(CommandLine, MalformedValuesOfKnownOptionsAreErrors) {
  // The values fail by being absent, by not being wholly a number or one of the option's words, or
  // by being out of range. "12x" must not pass as 12, "1e9" is a well-formed number but too large
  // a pace, and nan is refused although common number parsers accept the word. The flags fail on
  // any value, even the empty one in "--help=".
  const std::vector<std::vector<std::string>> bad = {{"--seed", "abc"},
                                                     {"--seed"},
                                                     {"--seed", "-1"},
                                                     {"--seed=12x"},
                                                     {"--pace", "-1"},
                                                     {"--pace", "x"},
                                                     {"--pace=nan"},
                                                     {"--pace"},
                                                     {"--tones=loud"},
                                                     {"--pace", "1e9"},
                                                     {"--computer"},
                                                     {"--computer=Strong"},
                                                     {"--computer", "first"},
                                                     {"--computer="},
                                                     {"--marks=yes"},
                                                     {"--marks"},
                                                     {"--marks="},
                                                     {"--mouse=auto"},
                                                     {"--mouse"},
                                                     {"--help=foo"},
                                                     {"--version=3"},
                                                     {"--stats=1"},
                                                     {"--no-stats=0"},
                                                     {"--help="}};
  for (const auto& args : bad) {
    const auto parsed = parseCommandLine(args);
    EXPECT_FALSE(parsed.error.empty()) << args[0];
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line only";
    EXPECT_EQ(parsed.error.rfind("telva: ", 0), 0u);
  }
  // Every option that takes no value refuses one, in the same words, and sets nothing.
  for (const OptionEntry& option : optionTable()) {
    // Walking the table means that a flag added there is tested without a new case here; entries
    // that are not flags or not for the command line are passed over.
    if (!option.flag || !option.onCommandLine) continue;
    const std::string word = "--" + std::string(option.name);
    SCOPED_TRACE(word);
    const ParsedCommandLine plain = parseCommandLine({word});
    EXPECT_TRUE(plain.error.empty()) << plain.error;
    const ParsedCommandLine given = parseCommandLine({word + "=1"});
    EXPECT_EQ(given.error, "telva: " + word + " takes no value");
    EXPECT_FALSE(given.options.showHelp || given.options.showVersion ||
                 given.options.showStats || given.options.noStats);
  }
}

TEST(CommandLine, HelpVersionAndTones) {
  EXPECT_TRUE(parseCommandLine({"--help"}).options.showHelp);
  EXPECT_TRUE(parseCommandLine({"-h"}).options.showHelp);
  EXPECT_TRUE(parseCommandLine({"F", "-h"}).options.showHelp);
  // -h is no word of its own: it does not make a fast start of what follows.
  EXPECT_FALSE(parseCommandLine({"-h", "x"}).options.fastStart);
  EXPECT_TRUE(parseCommandLine({"--version"}).options.showVersion);
  EXPECT_TRUE(parseCommandLine({"-V"}).options.showVersion);
  EXPECT_FALSE(parseCommandLine({"-V", "F"}).options.showHelp);
  EXPECT_EQ(parseCommandLine({"--tones=bell"}).options.tones, ToneMode::Bell);
  EXPECT_EQ(parseCommandLine({"--tones", "off"}).options.tones, ToneMode::Off);
  EXPECT_EQ(parseCommandLine({}).options.tones, ToneMode::Auto);
  // Only the presence of these words is checked, so the rest of the usage can be reworded freely.
  const std::string usage = usageText();
  for (const char* word :
       {"--seed", "--pace", "--tones", "--computer=classic|strong|easy", "--marks", "--mouse",
        "NO_COLOR", "Esc", "End", "Enter", "-h, --help", "-V, --version"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

// A line of 80 columns wraps in an 80-column window that puts the cursor past it.
TEST(CommandLine, EveryLineOfTheUsageFitsInSeventyNineColumns) {
  // getline drops the newline, so size() is the line's own length. It counts bytes, which equal
  // columns only while the usage is plain ASCII.
  std::istringstream lines(usageText());
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 79u) << line;
}

TEST(CommandLine, ComputerIsClassicUnlessStrongOrEasyIsAskedFor) {
  EXPECT_EQ(parseCommandLine({}).options.computer, ComputerPlay::Classic);
  EXPECT_EQ(parseCommandLine({"--computer=classic"}).options.computer, ComputerPlay::Classic);
  EXPECT_EQ(parseCommandLine({"--computer=strong"}).options.computer, ComputerPlay::Strong);
  EXPECT_EQ(parseCommandLine({"--computer=easy"}).options.computer, ComputerPlay::Easy);
  // The parser has to consume "strong" as the value: were it left over, its s would come first and
  // the F would no longer make a fast start.
  const auto spaced = parseCommandLine({"--computer", "strong", "F"});
  ASSERT_TRUE(spaced.error.empty());
  EXPECT_EQ(spaced.options.computer, ComputerPlay::Strong);
  EXPECT_TRUE(spaced.options.fastStart);
  EXPECT_EQ(parseCommandLine({"--computer=first"}).error,
            "telva: --computer takes classic, strong or easy, for example --computer=strong");
}

TEST(CommandLine, MarksAndMouseInBothForms) {
  EXPECT_TRUE(parseCommandLine({}).options.mouse);
  EXPECT_FALSE(parseCommandLine({"--mouse=off"}).options.mouse);
  // When an option is repeated the last one counts, even with the two forms mixed: off and then on
  // leaves the mouse on.
  EXPECT_TRUE(parseCommandLine({"--mouse", "off", "--mouse=on"}).options.mouse);
  EXPECT_EQ(parseCommandLine({}).options.marks, MarksMode::Auto);
  EXPECT_EQ(parseCommandLine({"--marks=on"}).options.marks, MarksMode::On);
  EXPECT_EQ(parseCommandLine({"--marks", "off"}).options.marks, MarksMode::Off);
  EXPECT_EQ(parseCommandLine({"--marks=off", "--marks=auto"}).options.marks, MarksMode::Auto);
  // The options take nothing from the game's word.
  EXPECT_TRUE(parseCommandLine({"--marks", "on", "F"}).options.fastStart);
}

// The value is optional and is attached with an equals sign, which is why the word after a bare
// --text stays free for other uses.
TEST(CommandLine, TextTakesJsonOrNothingAndLeavesTheNextWordAlone) {
  EXPECT_EQ(parseCommandLine({}).options.text, TextMode::Off);
  EXPECT_EQ(parseCommandLine({"--text"}).options.text, TextMode::Plain);
  EXPECT_EQ(parseCommandLine({"--text=json"}).options.text, TextMode::Json);
  // Alone it takes no value from the next word: F is the fast start, --seed its own option.
  const auto followed = parseCommandLine({"--text", "F", "--seed", "5"});
  ASSERT_TRUE(followed.error.empty());
  EXPECT_EQ(followed.options.text, TextMode::Plain);
  EXPECT_TRUE(followed.options.fastStart);
  EXPECT_EQ(followed.options.seed, 5u);
  EXPECT_EQ(parseCommandLine({"--text=xml"}).error,
            "telva: --text takes json, or nothing for plain lines, for example --text=json");
  EXPECT_NE(usageText().find("--text[=json]"), std::string::npos);
}

struct MarksCase {
  MarksMode mode;
  int colors;
  const char* noColor;  // null: unset
  bool marks;
};

// Auto wants marks when there are no colours or noColor holds some text: 16 colours with "1" gives
// true, 8 colours with null gives false. On and Off override both, so Off stays false even with 0
// colours and "1".
TEST(CommandLine, MarksAutoIsOnWhereColourCannotBeSeen) {
  const MarksCase cases[] = {
      {MarksMode::Auto, 16, nullptr, false}, {MarksMode::Auto, 8, nullptr, false},
      {MarksMode::Auto, 0, nullptr, true},   {MarksMode::Auto, 16, "1", true},
      {MarksMode::Auto, 16, "", false},  // set but empty asks for nothing
      {MarksMode::On, 16, nullptr, true},    {MarksMode::Off, 0, "1", false},
  };
  for (const MarksCase& c : cases) {
    // The rows have no names, so a failure prints their inputs. A null noColor is replaced first,
    // because streaming a null char pointer is undefined.
    EXPECT_EQ(marksWanted(c.mode, c.colors, c.noColor), c.marks)
        << static_cast<int>(c.mode) << " " << c.colors << " " << (c.noColor ? c.noColor : "unset");
  }
}

}  // namespace
}  // namespace telva
