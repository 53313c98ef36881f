// The terminal back end's pure parts: PC characters on a terminal, PC colours on terminal
// colours, keys by their curses names, and the notice for a window that is too small.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/term_glyphs.hpp"
#include "support/input_print.hpp"
#include "terminal/term_colors.hpp"
#include "terminal/term_keys.hpp"
#include "terminal/term_messages.hpp"

namespace telva::term {
namespace {

// --- Glyphs

struct GlyphCase {
  // The PC code, 0 to 255. It is kept as an int so that the cases read as plain numbers, and is
  // cast to a byte at each call.
  int pc;
  char32_t unicode;
  LineGlyph line;
  char ascii;
};

class BoardGlyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(BoardGlyphs, ShowAsUnicodeOrAsLineDrawing) {
  const GlyphCase& g = GetParam();
  EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(g.pc)), g.unicode);
  const NarrowGlyph narrow = narrowGlyph(static_cast<std::uint8_t>(g.pc));
  EXPECT_EQ(narrow.line, g.line);
  EXPECT_EQ(narrow.ascii, g.ascii);
}

// Every PC character the board draws.
INSTANTIATE_TEST_SUITE_P(Board, BoardGlyphs,
                         ::testing::Values(GlyphCase{179, U'│', LineGlyph::VLine, '|'},
                                           GlyphCase{191, U'┐', LineGlyph::URCorner, '+'},
                                           GlyphCase{192, U'└', LineGlyph::LLCorner, '+'},
                                           GlyphCase{196, U'─', LineGlyph::HLine, '-'},
                                           GlyphCase{217, U'┘', LineGlyph::LRCorner, '+'},
                                           GlyphCase{218, U'┌', LineGlyph::ULCorner, '+'},
                                           GlyphCase{219, U'█', LineGlyph::Block, '#'},
                                           GlyphCase{24, U'↑', LineGlyph::UArrow, '^'},
                                           GlyphCase{25, U'↓', LineGlyph::DArrow, 'v'},
                                           GlyphCase{26, U'→', LineGlyph::RArrow, '>'},
                                           GlyphCase{27, U'←', LineGlyph::LArrow, '<'}));

TEST(Glyphs, PrintableAsciiShowsAsItself) {
  // Stops at 126: code 127 is no control character here but shows as a house, checked further
  // down.
  for (int pc = 32; pc < 127; ++pc) {
    const auto code = static_cast<std::uint8_t>(pc);
    EXPECT_EQ(cp437ToUnicode(code), static_cast<char32_t>(pc));
    EXPECT_EQ(narrowGlyph(code).line, LineGlyph::None) << pc;
    EXPECT_EQ(narrowGlyph(code).ascii, static_cast<char>(pc));
  }
}

// The set catches two codes sharing one character, which would make them look the same on a UTF-8
// screen.
TEST(Glyphs, EveryCodeHasItsOwnUnicodeCharacterOutsideAscii) {
  std::set<char32_t> seen;
  for (int pc = 1; pc < 256; ++pc) {
    // These codes show as themselves, so they would fail the lower bound below.
    if (pc >= 32 && pc < 127) continue;
    const char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(pc));
    // 0xA0 is the first code point past ASCII and the control characters at 0x80 to 0x9F. Code
    // 255, the no-break space, sits exactly on it.
    EXPECT_GE(u, 0xA0u) << "code " << pc << " would be a control or an ASCII character";
    EXPECT_TRUE(seen.insert(u).second)
        << "code " << pc << " repeats U+" << std::hex << static_cast<unsigned>(u);
  }
  // Code 0 is left out of the loop because it shows as a blank, which is ASCII and already belongs
  // to code 32.
  EXPECT_EQ(cp437ToUnicode(0), U' ');
}

TEST(Glyphs, SpotChecksOfTheRestOfTheCodePage) {
  EXPECT_EQ(cp437ToUnicode(1), U'☺');
  EXPECT_EQ(cp437ToUnicode(127), U'⌂');
  EXPECT_EQ(cp437ToUnicode(128), U'Ç');
  EXPECT_EQ(cp437ToUnicode(156), U'£');
  EXPECT_EQ(cp437ToUnicode(176), U'░');
  EXPECT_EQ(cp437ToUnicode(201), U'╔');
  EXPECT_EQ(cp437ToUnicode(205), U'═');
  EXPECT_EQ(cp437ToUnicode(224), U'α');
  EXPECT_EQ(cp437ToUnicode(227), U'π');
  EXPECT_EQ(cp437ToUnicode(254), U'■');
  EXPECT_EQ(cp437ToUnicode(255), U'\u00A0');
}

TEST(Glyphs, OutsideUtf8EveryCodeHasAPrintableAsciiStandIn) {
  for (int pc = 0; pc < 256; ++pc) {
    const char a = narrowGlyph(static_cast<std::uint8_t>(pc)).ascii;
    // Both bounds matter: a byte above 127 is negative where char is signed and fails here, and
    // where char is unsigned it fails the check against '~'.
    EXPECT_GE(a, ' ') << pc;
    EXPECT_LE(a, '~') << pc;
  }
  EXPECT_EQ(narrowGlyph(130).ascii, 'e');  // é
  EXPECT_EQ(narrowGlyph(165).ascii, 'N');  // Ñ
}

TEST(Glyphs, DoubleLinesFallBackToTheSingleLineDrawing) {
  EXPECT_EQ(narrowGlyph(186).line, LineGlyph::VLine);     // ║
  EXPECT_EQ(narrowGlyph(205).line, LineGlyph::HLine);     // ═
  EXPECT_EQ(narrowGlyph(201).line, LineGlyph::ULCorner);  // ╔
  EXPECT_EQ(narrowGlyph(188).line, LineGlyph::LRCorner);  // ╝
  EXPECT_EQ(narrowGlyph(206).line, LineGlyph::Plus);      // ╬
}

// --- Colours

TEST(Colors, PcColoursSwapRedAndBlueAgainstTheTerminalOrder) {
  // PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, then bright.
  // Terminal: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const int want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The mapping swaps bits 0 and 2 and leaves bits 1 and 3 alone. Light red is 12, or 8 + 4, and
  // becomes 8 + 1 = 9; green, 2, stays 2.
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansiColorOf(pc), want[pc]) << pc;
}

// Sixteen foregrounds on eight backgrounds make 128 combinations, eight on eight make 64. A
// terminal short of either the colours or the pairs drops a depth: 16 colours with 64 pairs get
// Eight, 8 colours with 32 pairs get Mono.
TEST(Colors, TheDepthFollowsTheColoursAndPairsThereAre) {
  EXPECT_EQ(colorPlanFor(true, 256, 65536).depth, ColorDepth::Sixteen);
  EXPECT_FALSE(colorPlanFor(true, 256, 65536).normalIsPairZero);
  EXPECT_EQ(colorPlanFor(true, 16, 128).depth, ColorDepth::Sixteen);
  // Pair 0 cannot be set up, so 128 pairs leave 127 to define, one short of the 128 combinations.
  // Light grey on black then has to use pair 0.
  EXPECT_TRUE(colorPlanFor(true, 16, 128).normalIsPairZero);
  EXPECT_EQ(colorPlanFor(true, 16, 64).depth, ColorDepth::Eight);
  EXPECT_EQ(colorPlanFor(true, 8, 64).depth, ColorDepth::Eight);  // the Linux console, screen
  EXPECT_TRUE(colorPlanFor(true, 8, 64).normalIsPairZero);
  EXPECT_EQ(colorPlanFor(true, 8, 32).depth, ColorDepth::Mono);
  EXPECT_EQ(colorPlanFor(false, 0, 0).depth, ColorDepth::Mono);
}

// Sets up the pairs of a plan and checks every combination the game can ask for against them.
void expectEveryCombinationShown(const ColorPlan& plan, int pairLimit) {
  // The pairs to set up and the pair picked for a cell come from two separate functions; the loops
  // below check that they agree on the numbering.
  std::vector<PairColors> pairs = colorPairs(plan);
  std::set<int> numbers;
  for (const PairColors& p : pairs) {
    EXPECT_GT(p.number, 0) << "pair 0 cannot be set up";
    EXPECT_LT(p.number, pairLimit);
    EXPECT_TRUE(numbers.insert(p.number).second) << "pair " << p.number << " set up twice";
  }
  const bool sixteen = plan.depth == ColorDepth::Sixteen;
  // A foreground is 0 to 15 for the colour, plus 16 for blinking, so 32 values on 8 backgrounds
  // cover every case.
  for (int fg = 0; fg < 32; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      const CellLook look = cellLook(fg, bg, plan);
      const int colour = fg % 16;
      EXPECT_EQ(look.blink, fg >= 16);
      EXPECT_EQ(look.bold, !sixteen && colour >= 8);
      EXPECT_FALSE(look.reverse);
      // With eight colours the bright half keeps its base colour and gets bold: foreground 12 is
      // looked up as 4, which is 1 on the terminal.
      const int wantFg = ansiColorOf(sixteen ? colour : colour % 8);
      const int wantBg = ansiColorOf(bg);
      if (look.pair == 0) {
        // Pair 0 is the terminal's own colours, taken for light grey on black.
        EXPECT_TRUE(plan.normalIsPairZero);
        // With eight colours both 7 and 15 end up here, since 15 % 8 is 7 and bold alone tells
        // them apart.
        EXPECT_EQ(colour % (sixteen ? 16 : 8), 7);
        EXPECT_EQ(bg, 0);
        continue;
      }
      // Pair numbers were found unique above, so at most one entry matches.
      bool found = false;
      for (const PairColors& p : pairs) {
        if (p.number != look.pair) continue;
        found = true;
        EXPECT_EQ(p.fg, wantFg) << "fg " << fg << " bg " << bg;
        EXPECT_EQ(p.bg, wantBg) << "fg " << fg << " bg " << bg;
      }
      EXPECT_TRUE(found) << "fg " << fg << " bg " << bg << " uses pair " << look.pair
                         << ", which is not set up";
    }
  }
}

// Pair 0 stays unused here, so the 128 pairs are numbered 1 to 128 and the limit is 129.
TEST(Colors, SixteenColoursGiveEveryCombinationItsOwnPair) {
  expectEveryCombinationShown(colorPlanFor(true, 256, 65536), 129);
  EXPECT_EQ(colorPairs(colorPlanFor(true, 256, 65536)).size(), 128u);
}

TEST(Colors, SixteenColoursFitInExactly128Pairs) {
  expectEveryCombinationShown(colorPlanFor(true, 16, 128), 128);
}

TEST(Colors, EightColoursShowTheBrightHalfByBold) {
  expectEveryCombinationShown(colorPlanFor(true, 8, 65), 65);
}

// 64 combinations less the one that pair 0 shows leave 63 pairs, numbered 1 to 63.
TEST(Colors, EightColoursFitInExactly64Pairs) {
  expectEveryCombinationShown(colorPlanFor(true, 8, 64), 64);
  EXPECT_EQ(colorPairs(colorPlanFor(true, 8, 64)).size(), 63u);
}

TEST(Colors, WithoutColoursBrightIsBoldAndABackgroundIsReverse) {
  const ColorPlan mono = colorPlanFor(false, 0, 0);
  EXPECT_TRUE(colorPairs(mono).empty());
  const CellLook normal = cellLook(7, 0, mono);
  EXPECT_FALSE(normal.bold || normal.reverse || normal.blink);
  // 14 is 8 or more, so it is bold; background 4 is not black, so the cell is reversed. With no
  // pairs set up, the look must stay on pair 0.
  const CellLook yellowOnRed = cellLook(14, 4, mono);
  EXPECT_TRUE(yellowOnRed.bold);
  EXPECT_TRUE(yellowOnRed.reverse);
  EXPECT_EQ(yellowOnRed.pair, 0);
  EXPECT_TRUE(cellLook(16 + 2, 0, mono).blink);
}

// --- Keys

TEST(Colors, NoColorAsksForMonochromeWhenSetToAnything) {
  EXPECT_TRUE(noColorAsked("1"));
  EXPECT_TRUE(noColorAsked("0"));  // any value, even one that reads as false
  EXPECT_FALSE(noColorAsked(""));
  // getenv returns null for a variable that is not set, so null has to be accepted and mean no.
  EXPECT_FALSE(noColorAsked(nullptr));
}

TEST(Keys, EnterIsCarriageReturnWhetherTypedAsCrOrLf) {
  EXPECT_EQ(keyForByte('\r'), key::kEnterKey);
  EXPECT_EQ(keyForByte('\n'), key::kEnterKey);
  EXPECT_EQ(keyForCursesName("KEY_ENTER"), key::kEnterKey);
}

TEST(Keys, OtherBytesPassThroughAsOneCharacter) {
  EXPECT_EQ(keyForByte(27), key::kEscKey);
  EXPECT_EQ(keyForByte('a'), Key('a'));
  EXPECT_EQ(keyForByte('?'), Key('?'));
  EXPECT_EQ(keyForByte(0), Key('\0'));
  // 200 is 0xC8: a byte above ASCII must keep its bits through the change from int to char.
  EXPECT_EQ(keyForByte(200), Key('\xc8'));
}

struct NamedKeyCase {
  const char* name;
  int scan;
};

class ExtendedKeys : public ::testing::TestWithParam<NamedKeyCase> {};

TEST_P(ExtendedKeys, AreNulAndThePcScanCode) {
  EXPECT_EQ(keyForCursesName(GetParam().name), key::extended(GetParam().scan));
}

// Function keys run on from 58, so F1 is 59 and F10 is 68. The keypad corners KEY_A1 and KEY_C1
// give the same codes as Home and End.
INSTANTIATE_TEST_SUITE_P(
    Keys, ExtendedKeys,
    ::testing::Values(NamedKeyCase{"KEY_UP", 72}, NamedKeyCase{"KEY_DOWN", 80},
                      NamedKeyCase{"KEY_LEFT", 75}, NamedKeyCase{"KEY_RIGHT", 77},
                      NamedKeyCase{"KEY_END", 79}, NamedKeyCase{"KEY_HOME", 71},
                      NamedKeyCase{"KEY_PPAGE", 73}, NamedKeyCase{"KEY_NPAGE", 81},
                      NamedKeyCase{"KEY_IC", 82}, NamedKeyCase{"KEY_DC", 83},
                      NamedKeyCase{"KEY_F(1)", 59}, NamedKeyCase{"KEY_F(2)", 60},
                      NamedKeyCase{"KEY_F(9)", 67}, NamedKeyCase{"KEY_F(10)", 68},
                      NamedKeyCase{"KEY_C1", 79}, NamedKeyCase{"KEY_A1", 71}));

// The constants the game compares against and the decoder's table must hold the same codes, or a
// key would be decoded and then match nothing.
TEST(Keys, TheGamesOwnKeyNamesAgreeWithTheDecoding) {
  EXPECT_EQ(keyForCursesName("KEY_UP"), key::kUp);
  EXPECT_EQ(keyForCursesName("KEY_DOWN"), key::kDown);
  EXPECT_EQ(keyForCursesName("KEY_LEFT"), key::kLeft);
  EXPECT_EQ(keyForCursesName("KEY_RIGHT"), key::kRight);
  EXPECT_EQ(keyForCursesName("KEY_END"), key::kEnd);
}

TEST(Keys, KeysThePcHasNoCodeForAreDropped) {
  EXPECT_EQ(keyForCursesName("KEY_MOUSE"), std::nullopt);
  EXPECT_EQ(keyForCursesName("KEY_F(20)"), std::nullopt);
  // A name without its closing bracket must not be taken for F1.
  EXPECT_EQ(keyForCursesName("KEY_F(1"), std::nullopt);
  EXPECT_EQ(keyForCursesName(""), std::nullopt);
}

// --- The too-small notice

// 24 rows are enough: the back end leaves out a blank row of the 25.
TEST(TooSmall, EightyByTwentyFourIsTheLeastThatFits) {
  EXPECT_TRUE(windowFits(80, 25));
  EXPECT_TRUE(windowFits(80, 24));
  EXPECT_TRUE(windowFits(200, 60));
  EXPECT_FALSE(windowFits(80, 23));
  EXPECT_FALSE(windowFits(79, 25));
  EXPECT_FALSE(windowFits(0, 0));
}

TEST(TooSmall, TheNoticeSaysTheSizeNeededAndTheSizeThere) {
  EXPECT_EQ(
      tooSmallText(80, 23),
      (std::vector<std::string>{"TELVA needs a window of at least 80 x 24; this one is 80 x 23.",
                                "Make the window larger, or press Esc to quit."}));
}

// The notice's lines joined with blanks, as a reader takes them in.
std::string joined(const std::vector<PlacedLine>& lines) {
  // Joining undoes the wrapping, so a test can compare the wording without knowing where the lines
  // break.
  std::string all;
  for (const PlacedLine& l : lines) all += (all.empty() ? "" : " ") + l.text;
  return all;
}

TEST(TooSmall, TheNoticeIsCentredInTheWindow) {
  const std::vector<PlacedLine> lines = tooSmallNotice(80, 23);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "TELVA needs a window of at least 80 x 24; this one is 80 x 23.");
  // The first line is 62 characters and the second 45, which gives columns 9 and 17. The halves
  // round down, so an odd spare column falls on the right.
  EXPECT_EQ(lines[0].column, (80 - 62) / 2);
  EXPECT_EQ(lines[1].column, (80 - 45) / 2);
  // Three rows with the blank between them, in the middle of 23.
  EXPECT_EQ(lines[0].row, (23 - 3) / 2);
  EXPECT_EQ(lines[1].row, lines[0].row + 2);
}

struct WindowCase {
  int columns;
  int rows;
};

class NarrowWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(NarrowWindows, WrapTheNoticeInsideTheWindowWithoutSplittingASize) {
  const int columns = GetParam().columns;
  const int rows = GetParam().rows;
  const std::vector<PlacedLine> lines = tooSmallNotice(columns, rows);
  ASSERT_FALSE(lines.empty());
  // Starts at -1 so that row 0 is allowed; after that each line must be lower than the one before,
  // so no two share a row.
  int lastRow = -1;
  for (const PlacedLine& l : lines) {
    EXPECT_GE(l.column, 0);
    // A line may end exactly in the last column. The cast keeps the comparison signed.
    EXPECT_LE(l.column + static_cast<int>(l.text.size()), columns) << l.text;
    EXPECT_GT(l.row, lastRow);
    EXPECT_LT(l.row, rows);
    lastRow = l.row;
  }
  const std::string size = std::to_string(columns) + " x " + std::to_string(rows) + ".";
  // The 8 x 2 and 1 x 1 windows have too few rows for this and are held to the bounds above only.
  // 12 x 4 is the smallest checked: "12 x 4." takes 7 of its 12 columns.
  if (columns >= static_cast<int>(size.size()) && rows >= 4) {
    bool onOneLine = false;
    // Searched line by line, because the joined text would hide a size broken across two lines.
    for (const PlacedLine& l : lines) onOneLine |= l.text.find(size) != std::string::npos;
    EXPECT_TRUE(onOneLine) << "the size there is missing or split: " << joined(lines);
    EXPECT_NE(joined(lines).find("80 x 24"), std::string::npos) << joined(lines);
  }
}

// From a narrow window down to a tiny one, where only a short notice fits, and on to one where
// not even that does (it is cut, but stays inside the window).
INSTANTIATE_TEST_SUITE_P(Sizes, NarrowWindows,
                         ::testing::Values(WindowCase{60, 20}, WindowCase{40, 10},
                                           WindowCase{20, 25}, WindowCase{79, 25},
                                           WindowCase{12, 4}, WindowCase{8, 2}, WindowCase{1, 1}));

// At 40 columns both sentences of the full notice need two rows each, four in all, and there are
// only three.
TEST(TooSmall, ATinyWindowGetsTheShortNotice) {
  EXPECT_EQ(joined(tooSmallNotice(40, 3)), "TELVA needs 80 x 24; this is 40 x 3. Esc quits.");
}

// Each sentence fits in 70 columns, so two rows hold the full wording once the blank row between
// them goes. The short wording is not needed yet.
TEST(TooSmall, AWindowOfFewRowsDropsTheBlankLineBeforeTheShortNotice) {
  const std::vector<PlacedLine> lines = tooSmallNotice(70, 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].row, 0);
  EXPECT_EQ(lines[1].row, 1);
  EXPECT_EQ(lines[1].text, "Make the window larger, or press Esc to quit.");
}

// A giant window is laid out at the size curses has it, and named at its own.
TEST(TooSmall, TheNoticeNamesTheRealSizeOfAGiantWindow) {
  // The first two numbers are the size to lay out in, the last two the size to name in the text.
  const std::vector<PlacedLine> lines = tooSmallNotice(400, 10, 65535, 10);
  EXPECT_EQ(joined(lines),
            "TELVA needs a window of at least 80 x 24; this one is 65535 x 10. Make the window "
            "larger, or press Esc to quit.");
  // The bound is the 400 columns of the layout, not the 65535 named.
  for (const PlacedLine& l : lines) EXPECT_LE(l.column + static_cast<int>(l.text.size()), 400);
}

// Wide enough but too low: 10 rows are short of 24, so the notice is still due at 100 columns.
TEST(TooSmall, AWideWindowShowsBothParagraphsWhole) {
  const std::vector<PlacedLine> lines = tooSmallNotice(100, 10);
  EXPECT_EQ(joined(lines),
            "TELVA needs a window of at least 80 x 24; this one is 100 x 10. Make the window "
            "larger, or press Esc to quit.");
}

}  // namespace
}  // namespace telva::term
