// The options in the page's address: what each setting gives, and the messages for bad ones.

#include "web/page_options.hpp"

#include <gtest/gtest.h>

#include <string>

namespace telva::web {
namespace {

// Feeds query strings to optionsFromQuery and checks the ParsedCommandLine that comes back: an
// empty error with the options filled in, or a message to show. The tests go from the defaults
// through good values to bad ones, whose messages are compared word for word. The last test walks
// optionTable and tries each option the page takes, so a new entry is exercised without a new
// case. Adding one still means changing the count at the end and the messages that list every
// setting.
TEST(PageOptions, NoQueryIsTheUsualGame) {
  // Separators with nothing between them count as no setting at all, not as a setting with an
  // empty name.
  for (const char* query : {"", "?", "?&", "&&"}) {
    const ParsedCommandLine got = optionsFromQuery(query);
    EXPECT_EQ(got.error, "") << query;
    EXPECT_FALSE(got.options.seed.has_value()) << query;
    EXPECT_EQ(got.options.pace, 1.0) << query;
    EXPECT_FALSE(got.options.fastStart) << query;
    EXPECT_EQ(got.options.computer, ComputerPlay::Classic) << query;
    EXPECT_EQ(got.options.marks, MarksMode::Off) << query;
    EXPECT_TRUE(got.options.mouse) << query;
    EXPECT_EQ(got.options.layout, PageLayout::Auto) << query;
  }
}

TEST(PageOptions, EverySettingReachesItsOption) {
  const ParsedCommandLine got = optionsFromQuery("?seed=5&pace=0&fast=1&computer=strong");
  ASSERT_EQ(got.error, "");
  // Stops the test here if no seed was read, since the next line dereferences the optional.
  ASSERT_TRUE(got.options.seed.has_value());
  EXPECT_EQ(*got.options.seed, 5u);
  EXPECT_EQ(got.options.pace, 0.0);
  EXPECT_TRUE(got.options.fastStart);
  EXPECT_EQ(got.options.computer, ComputerPlay::Strong);
  // The leading question mark may be left out.
  EXPECT_EQ(optionsFromQuery("computer=classic").options.computer, ComputerPlay::Classic);
  EXPECT_EQ(optionsFromQuery("computer=easy").options.computer, ComputerPlay::Easy);

  // The marks come settled: a page shows every colour, so auto is off.
  EXPECT_EQ(optionsFromQuery("marks=on").options.marks, MarksMode::On);
  EXPECT_EQ(optionsFromQuery("marks=off").options.marks, MarksMode::Off);
  EXPECT_EQ(optionsFromQuery("marks=auto").options.marks, MarksMode::Off);
  EXPECT_FALSE(optionsFromQuery("mouse=off").options.mouse);
  EXPECT_TRUE(optionsFromQuery("mouse=on").options.mouse);
  EXPECT_EQ(optionsFromQuery("layout=phone").options.layout, PageLayout::Phone);
  EXPECT_EQ(optionsFromQuery("layout=grid").options.layout, PageLayout::Grid);
  EXPECT_EQ(optionsFromQuery("layout=auto").options.layout, PageLayout::Auto);

  // The settings come in another order than above, and the seed is the largest 64-bit value, 2^64
  // - 1; one more is refused in the cases below.
  const ParsedCommandLine other = optionsFromQuery("fast=0&pace=0.5&seed=18446744073709551615");
  ASSERT_EQ(other.error, "");
  EXPECT_EQ(*other.options.seed, 18446744073709551615u);
  EXPECT_EQ(other.options.pace, 0.5);
  EXPECT_FALSE(other.options.fastStart);

  // %-escapes are decoded before the value is read.
  const ParsedCommandLine escaped = optionsFromQuery("?s%65ed=%34%32");
  // The name is decoded as well as the value: %65 is the letter e, which makes the name seed, and
  // %34%32 is 42.
  ASSERT_EQ(escaped.error, "");
  EXPECT_EQ(*escaped.options.seed, 42u);
}

struct BadQuery {
  const char* query;
  const char* message;
};

TEST(PageOptions, BadSettingsGetAClearMessageAndNoGame) {
  // A plus sign is read as a space, so +5 is quoted back as " 5". The form of a number counts as
  // well as its size: 1e1 would be ten, within the range for pace, yet it is refused. Names and
  // values are matched with their case, so Seed and Strong are both unknown. In the last rows the
  // two control characters each come back as a question mark, and an overlong value is cut and
  // ends in dots.
  const BadQuery cases[] = {
      {"?seed=abc",
       "telva: seed needs a whole number from 0 up, as in telva.html?seed=42, not \"abc\""},
      {"?seed=-1",
       "telva: seed needs a whole number from 0 up, as in telva.html?seed=42, not \"-1\""},
      {"?seed=+5",
       "telva: seed needs a whole number from 0 up, as in telva.html?seed=42, not \" 5\""},
      {"?seed=1.5",
       "telva: seed needs a whole number from 0 up, as in telva.html?seed=42, not \"1.5\""},
      {"?seed=18446744073709551616",
       "telva: seed needs a whole number from 0 up, as in telva.html?seed=42, not "
       "\"18446744073709551616\""},
      {"?seed=", "telva: seed needs a whole number from 0 up, as in telva.html?seed=42, not \"\""},
      {"?pace=101",
       "telva: pace needs a number from 0 to 100, as in telva.html?pace=0.5, not \"101\""},
      {"?pace=1e1",
       "telva: pace needs a number from 0 to 100, as in telva.html?pace=0.5, not \"1e1\""},
      {"?pace=nan",
       "telva: pace needs a number from 0 to 100, as in telva.html?pace=0.5, not \"nan\""},
      {"?pace=1..2",
       "telva: pace needs a number from 0 to 100, as in telva.html?pace=0.5, not \"1..2\""},
      {"?fast=yes", "telva: fast takes 1 (a fast start) or 0, not \"yes\""},
      {"?marks=yes", "telva: marks takes auto, on or off, as in telva.html?marks=on, not \"yes\""},
      {"?mouse=1", "telva: mouse takes on or off, as in telva.html?mouse=off, not \"1\""},
      {"?layout=portrait",
       "telva: layout takes auto, grid or phone, as in telva.html?layout=phone, not "
       "\"portrait\""},
      {"?computer=weak",
       "telva: computer takes classic, strong or easy, as in telva.html?computer=strong, not "
       "\"weak\""},
      {"?computer=Strong",
       "telva: computer takes classic, strong or easy, as in telva.html?computer=strong, not "
       "\"Strong\""},
      {"?seed", "telva: the page address setting \"seed\" needs a value, as in telva.html?seed=42"},
      {"?seed=1&seed=2", "telva: the page address gives seed more than once"},
      {"?colour=red",
       "telva: the page address has an unknown setting \"colour\"; it takes seed, "
       "pace, fast, computer, marks, mouse, layout and new"},
      {"?Seed=1",
       "telva: the page address has an unknown setting \"Seed\"; it takes seed, pace, "
       "fast, computer, marks, mouse, layout and new"},
      {"?seed=%4", "telva: the page address has a broken %-escape in the value of seed"},
      {"?seed=%zz", "telva: the page address has a broken %-escape in the value of seed"},
      {"?%=1", "telva: the page address has a broken %-escape in a setting's name"},
      // What a message repeats of the address is short and printable.
      {"?%0a%1b=1",
       "telva: the page address has an unknown setting \"??\"; it takes seed, pace, "
       "fast, computer, marks, mouse, layout and new"},
      {"?pace=11111111111111111111111111",
       "telva: pace needs a number from 0 to 100, as in "
       "telva.html?pace=0.5, not \"11111111111111111111...\""},
  };
  for (const BadQuery& c : cases) {
    EXPECT_EQ(optionsFromQuery(c.query).error, c.message) << c.query;
  }
}

// Every option of the table the address takes: its example works, nonsense gets its own words.
TEST(PageOptions, EveryOptionOfTheTableTheAddressTakesIsReadByItsOwnEntry) {
  int onPage = 0;
  for (const OptionEntry& option : optionTable()) {
    // The table also holds options that the page's address does not take; those are skipped and
    // not counted.
    if (!option.onPage) continue;
    ++onPage;
    const std::string name(option.name);
    SCOPED_TRACE(name);
    // An entry may come without an example, and such an option has to accept 1.
    const std::string value = option.example.empty() ? "1" : std::string(option.example);
    EXPECT_TRUE(optionsFromQuery("?" + name + "=" + value).error.empty());
    const ParsedCommandLine bad = optionsFromQuery("?" + name + "=nonsense");
    // Position 0 ties the match to the start, so the message must open with the option's own name
    // and its own text on what it takes.
    EXPECT_EQ(bad.error.rfind("telva: " + name + " " + std::string(option.takes), 0), 0u)
        << bad.error;
    EXPECT_NE(optionsFromQuery("?nonsense=1").error.find(name), std::string::npos)
        << "the unknown setting's message names it";
  }
  // Seed, pace, fast, computer, marks, mouse, layout and new. The count also keeps the loop from
  // passing with every entry skipped.
  EXPECT_EQ(onPage, 8);
}

}  // namespace
}  // namespace telva::web
