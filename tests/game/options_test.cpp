// The table of options on the command line: each entry's example works, a value it does not take
// is refused with the entry's own words, and --help lists it. The page's half is in
// tests/web/page_options_test.cpp.

#include "game/options.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/command_line.hpp"
#include "support/text_lines.hpp"

namespace telva {
namespace {

TEST(OptionTable, OnTheCommandLineEveryExampleIsTakenAndEveryNonsenseRefusedInTheEntrysWords) {
  int checked = 0;
  for (const OptionEntry& option : optionTable()) {
    SCOPED_TRACE(std::string(option.name));
    const std::string name(option.name);
    if (option.flag) {
      EXPECT_TRUE(parseCommandLine({"--" + name}).error.empty());
      continue;
    }
    ASSERT_FALSE(option.example.empty() && option.onCommandLine)
        << "a value to show in the message";
    if (option.onCommandLine) {
      const std::string example = "--" + name + "=" + std::string(option.example);
      EXPECT_TRUE(parseCommandLine({example}).error.empty()) << example;
      const ParsedCommandLine bad = parseCommandLine({"--" + name + "=nonsense"});
      EXPECT_EQ(bad.error, commandLineError(option));
      EXPECT_NE(bad.error.find("--" + name + " " + std::string(option.takes)), std::string::npos);
      EXPECT_NE(usageText().find("  " + std::string(option.label)), std::string::npos);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 7);
}

TEST(OptionTable, NamesAreUniqueAndFoundByName) {
  for (const OptionEntry& option : optionTable()) EXPECT_EQ(findOption(option.name), &option);
  EXPECT_EQ(findOption("computr"), nullptr);
  EXPECT_EQ(findOption(""), nullptr);
}

std::string fileText(const std::string& relative) {
  std::ifstream in(testing::sourceFile(relative));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The part of `text` from the line that starts with `from` to the next line that starts with
// `to` (or the end).
std::string section(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find("\n" + from);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find("\n" + to, start + 1 + from.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// `word` in `text` as a word of its own: not the start of a longer option ("--stats" in
// "--stats-x") nor the end of one ("--stats" in "--no-stats").
bool hasWord(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    const bool before = at > 0 && part(text[at - 1]);
    const std::size_t after = at + word.size();
    if (!before && (after >= text.size() || !part(text[after]))) return true;
  }
  return false;
}

// Every option of the table is in every document that lists options: --help, the manual page's
// synopsis and its list of options, and TELVA.DOC's synopsis and its list, under the table's own
// label. Read from the table, so an option added there and forgotten in a document fails here.
TEST(OptionTable, EveryOptionIsInHelpTheManualPageAndTelvaDoc) {
  const std::string usage = usageText();
  const std::string manual = fileText("doc/telva.6.in");
  const std::string doc = fileText("doc/TELVA.DOC");
  ASSERT_FALSE(manual.empty());
  ASSERT_FALSE(doc.empty());
  const std::string manualSynopsis = section(manual, ".SH SYNOPSIS", ".SH ");
  const std::string manualOptions = section(manual, ".SH OPTIONS", ".SH ");
  const std::string docSynopsis = section(doc, "    telva [F]", "\n");
  const std::string docOptions = section(doc, "    F ", "\n");
  ASSERT_FALSE(manualSynopsis.empty() || manualOptions.empty() || docSynopsis.empty() ||
               docOptions.empty());
  int checked = 0;
  for (const OptionEntry& option : optionTable()) {
    if (!option.onCommandLine) continue;
    ++checked;
    const std::string word = "--" + std::string(option.name);
    SCOPED_TRACE(word);
    // The manual page writes each dash as \-.
    std::string roff;
    for (const char c : word) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_TRUE(hasWord(usage, "[" + std::string(option.synopsis) + "]")) << "--help's usage line";
    EXPECT_TRUE(hasWord(usage, "  " + std::string(option.label))) << "--help's list";
    EXPECT_TRUE(hasWord(manualSynopsis, roff)) << "the manual page's synopsis";
    // In the list, as the label of a .TP entry (the line right after the .TP).
    bool labelled = false;
    for (std::size_t at = manualOptions.find(".TP\n"); at != std::string::npos;
         at = manualOptions.find(".TP\n", at + 1)) {
      const std::size_t start = at + 4;
      const std::string label = manualOptions.substr(start, manualOptions.find('\n', start) - start);
      labelled = labelled || hasWord(label, roff);
    }
    EXPECT_TRUE(labelled) << "an entry of the manual page's OPTIONS";
    EXPECT_TRUE(hasWord(docSynopsis, word)) << "TELVA.DOC's synopsis";
    EXPECT_NE(docOptions.find("\n    " + std::string(option.label) + " "), std::string::npos)
        << "TELVA.DOC's list, as " << option.label;
  }
  EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace telva
