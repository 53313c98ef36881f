// The table of options on the command line: each entry's example works, a value it does not take
// is refused with the entry's own words, and --help lists it. The page's half is in
// tests/web/page_options_test.cpp.

#include "game/options.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/command_line.hpp"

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

}  // namespace
}  // namespace telva
