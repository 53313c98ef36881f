// The frame encoder, checked by playing its bytes into a small model of a terminal whose control
// strings are readable tokens ("{M 3 4}" moves to row 3, column 4): after every frame the model
// must show the wanted screen, whatever the screens were. Then a few checks of economy with ANSI
// sequences: nothing for an unchanged screen, colour changes joined, no move between neighbours.

#include "terminal/term_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace telva::term {
namespace {

// The look of a PC colour pair in these tests: light grey on black is the terminal's own colours,
// bright colours are bold, blinking ones blink, a white background is reverse video.
TermLook testLook(int fg, int bg) {
  if (fg == 7 && bg == 0) return TermLook{};
  TermLook look;
  look.fg = fg % 8;
  look.bg = bg == 7 ? 0 : bg;
  look.bold = fg % 16 >= 8;
  look.blink = fg >= 16;
  look.reverse = bg == 7;
  return look;
}

// Letters for the characters, blanks for 0 and 32, and the line-drawing set for 179 to 218.
std::array<TermGlyph, 256> testGlyphs() {
  std::array<TermGlyph, 256> glyphs;
  for (int pc = 0; pc < 256; ++pc) {
    if (pc == 0 || pc == ' ') continue;
    glyphs[pc].text = std::string(1, static_cast<char>('a' + pc % 26));
    glyphs[pc].lineDrawing = pc >= 179 && pc <= 218;
  }
  return glyphs;
}

struct Variant {
  bool normalEndsLineDrawing;
  bool clearUsesBackground;
  bool relativeMoves;
  bool repeatsAndErases = false;
  bool steps = false;            // CR, line feed, up, backspace, one right; to a row; left
  bool lineFeedReturns = false;  // the line feed also goes to the first column
  bool allAttributes = false;    // attributes set all at once ("{A bold blink reverse set}")
};

TermCodes tokenCodes(const Variant& v) {
  TermCodes c;
  c.moveTo = [](int r, int col) {
    return "{M " + std::to_string(r) + " " + std::to_string(col) + "}";
  };
  if (v.relativeMoves) {
    c.toColumn = [](int col) { return "{H " + std::to_string(col) + "}"; };
    c.right = [](int n) { return "{R " + std::to_string(n) + "}"; };
  }
  if (v.steps) {
    c.toRow = [](int r) { return "{V " + std::to_string(r) + "}"; };
    c.left = [](int n) { return "{L " + std::to_string(n) + "}"; };
    c.carriageReturn = "{CR}";
    c.lineFeed = "{LF}";
    c.lineFeedReturns = v.lineFeedReturns;
    c.up = "{UP}";
    c.backspace = "{BS}";
    c.right1 = "{R1}";
  }
  c.foreground = [](int n) { return "{F " + std::to_string(n) + "}"; };
  c.background = [](int n) { return "{B " + std::to_string(n) + "}"; };
  c.defaultColors = "{D}";
  c.normal = v.normalEndsLineDrawing ? "{N}{G0}" : "{N}";
  c.bold = "{BOLD}";
  c.blink = "{BLINK}";
  c.reverse = "{REV}";
  c.lineDrawingOn = "{G1}";
  c.lineDrawingOff = "{G0}";
  c.clear = "{CLR}";
  c.clearUsesBackground = v.clearUsesBackground;
  if (v.allAttributes)
    c.attributes = [](bool bold, bool blink, bool reverse, bool lineDrawing) {
      return "{A " + std::to_string(bold) + " " + std::to_string(blink) + " " +
             std::to_string(reverse) + " " + std::to_string(lineDrawing) + "}";
    };
  if (v.repeatsAndErases) {
    c.repeat = [](int n) { return "{REP " + std::to_string(n) + "}"; };
    c.erase = [](int n) { return "{ECH " + std::to_string(n) + "}"; };
  }
  return c;
}

// A terminal that understands the tokens. It fails on a character written where the cursor's
// place is not certain (past the right margin) and on any token it does not know.
struct TokenTerminal {
  struct Shown {
    char ch = ' ';
    TermLook look;
    bool lineDrawing = false;
  };
  explicit TokenTerminal(bool clearsInBackground, bool lineFeedsReturn = false)
      : clearUsesBackground(clearsInBackground), lineFeedReturns(lineFeedsReturn) {}
  bool clearUsesBackground;
  bool lineFeedReturns;
  std::vector<Shown> cells = std::vector<Shown>(kScreenRows * kScreenColumns);
  int row = 0, column = 0;
  TermLook look;
  bool lineDrawing = false;
  std::string problem;

  void play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size() && problem.empty(); ++i) {
      if (bytes[i] != '{') {
        write(bytes[i]);
        continue;
      }
      const std::size_t end = bytes.find('}', i);
      std::istringstream token(bytes.substr(i + 1, end - i - 1));
      i = end;
      std::string name;
      int a = 0, b = 0, c = 0, d = 0;
      token >> name >> a >> b >> c >> d;
      if (name == "M")
        row = a, column = b;
      else if (name == "H")
        column = a;
      else if (name == "R")
        step(0, a);
      else if (name == "V")
        row = a;
      else if (name == "L")
        step(0, -a);
      else if (name == "CR")
        column = 0;
      else if (name == "LF")
        step(1, 0);
      else if (name == "UP")
        step(-1, 0);
      else if (name == "BS")
        step(0, -1);
      else if (name == "R1")
        step(0, 1);
      else if (name == "F")
        look.fg = a;
      else if (name == "B")
        look.bg = a;
      else if (name == "D")
        look.fg = look.bg = -1;
      else if (name == "N")
        look = TermLook{};
      else if (name == "A") {
        look = TermLook{};
        look.bold = a, look.blink = b, look.reverse = c, lineDrawing = d;
      }
      else if (name == "BOLD")
        look.bold = true;
      else if (name == "BLINK")
        look.blink = true;
      else if (name == "REV")
        look.reverse = true;
      else if (name == "G0")
        lineDrawing = false;
      else if (name == "G1")
        lineDrawing = true;
      else if (name == "REP") {
        if (!wrote) problem = "a repeat with nothing written before it";
        for (int n = 0; n < a && problem.empty(); ++n) write(last);
      } else if (name == "ECH") {
        Shown blank;
        if (clearUsesBackground) blank.look = look;
        if (column < 0 || column + a > kScreenColumns || row < 0 || row >= kScreenRows)
          problem = "an erase past the row's end";
        for (int n = 0; n < a && problem.empty(); ++n)
          cells[row * kScreenColumns + column + n] = blank;
      } else if (name == "CLR") {
        Shown blank;
        if (clearUsesBackground) blank.look = look;
        std::fill(cells.begin(), cells.end(), blank);
        row = column = 0;
      } else {
        problem = "unknown token " + name;
      }
    }
  }
  // A step from a known place, never off the screen (where a terminal would scroll or stop).
  void step(int down, int right) {
    if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns || row + down < 0 ||
        row + down >= kScreenRows || column + right < 0 || column + right >= kScreenColumns) {
      problem = "a step from row " + std::to_string(row) + ", column " + std::to_string(column);
      return;
    }
    row += down;
    column += right;
    if (down > 0 && lineFeedReturns) column = 0;
  }
  void write(char ch) {
    if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns) {
      problem = "a character written at row " + std::to_string(row) + ", column " +
                std::to_string(column);
      return;
    }
    cells[row * kScreenColumns + column] = {ch, look, lineDrawing};
    ++column;  // past the last column the cursor's place is left open
    last = ch;
    wrote = true;
  }
  char last = ' ';
  bool wrote = false;
  // Where the terminal differs from what `wanted` should look like ("" where it does not).
  std::string differences(const Screen& wanted, const std::array<TermGlyph, 256>& glyphs) const {
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenColumns; ++c) {
        const Cell& cell = wanted.at(r + 1, c + 1);
        const TermGlyph& glyph = glyphs[cell.ch];
        const TermLook want = testLook(cell.fg, cell.bg);
        const Shown& got = cells[r * kScreenColumns + c];
        const bool blank = glyph.text == " ";
        // A blank shows only its background; its foreground and blinking cannot be seen.
        const bool same =
            got.ch == glyph.text[0] && (blank || got.lineDrawing == glyph.lineDrawing) &&
            (blank ? got.look.bg == want.bg && got.look.reverse == want.reverse : got.look == want);
        if (!same) return "cell (" + std::to_string(r + 1) + ", " + std::to_string(c + 1) + ")";
      }
    return "";
  }
};

// A screen changed the way the game changes it: runs of text in a colour here and there, now and
// then a cleared screen, sometimes the very last cell.
void scribble(Screen& s, std::mt19937& random) {
  std::uniform_int_distribution<int> row(1, kScreenRows), column(1, kScreenColumns), fg(0, 31),
      bg(0, 7), length(1, 12), pc(0, 255), edits(0, 6);
  if (random() % 10 == 0) {
    s.setColor(fg(random) % 16, bg(random));
    s.clear();
  }
  for (int e = edits(random); e > 0; --e) {
    s.setColor(fg(random), bg(random));
    const int r = random() % 8 == 0 ? kScreenRows : row(random);
    const int c = random() % 8 == 0 ? kScreenColumns : column(random);
    s.setCursor(r, c);
    std::string text;
    const bool box = random() % 2 == 0;
    for (int n = length(random); n > 0 && c + static_cast<int>(text.size()) <= kScreenColumns; --n)
      text += static_cast<char>(box ? 179 + random() % 40 : pc(random));
    if (r == kScreenRows) text.resize(std::min<std::size_t>(text.size(), kScreenColumns - c + 1));
    s.putText(text);
  }
}

class EncodedFrames : public ::testing::TestWithParam<Variant> {};

TEST_P(EncodedFrames, BringTheTerminalToEveryWantedScreen) {
  const auto glyphs = testGlyphs();
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    FrameEncoder encoder(tokenCodes(GetParam()), glyphs, testLook);
    TokenTerminal terminal(GetParam().clearUsesBackground, GetParam().lineFeedReturns);
    Screen shown;
    scribble(shown, random);
    terminal.play(encoder.repaint(shown));
    ASSERT_EQ(terminal.problem, "") << "seed " << seed << ", first repaint";
    ASSERT_EQ(terminal.differences(shown, glyphs), "") << "seed " << seed << ", first repaint";
    for (int frame = 1; frame <= 60; ++frame) {
      Screen wanted = shown;
      scribble(wanted, random);
      if (frame % 20 == 0) {
        terminal.play(encoder.release());
        terminal.look.fg = 3;  // someone else wrote in between
        terminal.row = terminal.column = 7;
        terminal.play(encoder.repaint(wanted));
      } else {
        terminal.play(encoder.update(shown, wanted));
      }
      ASSERT_EQ(terminal.problem, "") << "seed " << seed << ", frame " << frame;
      ASSERT_EQ(terminal.differences(wanted, glyphs), "") << "seed " << seed << ", frame " << frame;
      shown = wanted;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, EncodedFrames,
                         ::testing::Values(Variant{true, true, true}, Variant{false, true, true},
                                           Variant{true, false, true}, Variant{false, false, false},
                                           Variant{true, true, true, true},
                                           Variant{false, false, true, true},
                                           Variant{true, true, true, true, true},
                                           Variant{false, false, false, false, true},
                                           Variant{true, true, true, false, true, true},
                                           Variant{true, false, true, true, true, false, true}));

// ANSI control strings as an xterm has them.
TermCodes ansiCodes() {
  TermCodes c;
  c.moveTo = [](int r, int col) {
    return "\033[" + std::to_string(r + 1) + ";" + std::to_string(col + 1) + "H";
  };
  c.toColumn = [](int col) { return "\033[" + std::to_string(col + 1) + "G"; };
  c.right = [](int n) { return "\033[" + std::to_string(n) + "C"; };
  c.foreground = [](int n) { return "\033[" + std::to_string(n < 8 ? 30 + n : 82 + n) + "m"; };
  c.background = [](int n) { return "\033[" + std::to_string(40 + n) + "m"; };
  c.defaultColors = "\033[39;49m";
  c.normal = "\033(B\033[m";
  c.bold = "\033[1m";
  c.blink = "\033[5m";
  c.reverse = "\033[7m";
  c.lineDrawingOn = "\033(0";
  c.lineDrawingOff = "\033(B";
  c.clear = "\033[H\033[2J";
  c.clearUsesBackground = true;
  return c;
}

TermLook sixteenColours(int fg, int bg) {
  return TermLook{fg % 16, bg, false, fg >= 16, false};
}

TEST(FrameEncoder, SendsNothingForAnUnchangedScreenAndOnlyTheChangedCells) {
  FrameEncoder encoder(ansiCodes(), testGlyphs(), sixteenColours);
  Screen s;
  encoder.repaint(s);
  EXPECT_EQ(encoder.update(s, s), "");
  Screen t = s;
  t.setColor(15, 2);
  t.setCursor(5, 10);
  t.putText("ABC");  // shown as "nop"
  // One move, both colours in one sequence, the characters one after the other.
  EXPECT_EQ(encoder.update(s, t), "\033[5;10H\033[97;42mnop");
  Screen u = t;
  u.setCursor(5, 10);
  u.putText("X");
  u.setCursor(5, 12);
  u.putText("Y");
  // The unchanged cell between the two, in the colours in force, is written again: shorter
  // than any move over it.
  EXPECT_EQ(encoder.update(t, u), "\033[10Gkol");
  Screen v = u;
  v.setColor(14, 2);
  v.setCursor(5, 14);
  v.putText("Z");
  // A cell in other colours is moved over; only the foreground changes.
  EXPECT_EQ(encoder.update(u, v), "\033[1C\033[96mm");
}

TEST(FrameEncoder, DrawsBoxLinesInTheLineDrawingSetAndLeavesItForText) {
  FrameEncoder encoder(ansiCodes(), testGlyphs(), sixteenColours);
  Screen s;
  encoder.repaint(s);
  Screen t = s;
  t.setCursor(1, 1);
  t.putText("\xDA\xC4Z");
  // Already there after the repaint, and already in its colours: only the character sets.
  EXPECT_EQ(encoder.update(s, t), "\033(0ko\033(Bm");
  // Released, the next frame assumes nothing: attributes off, and an absolute move.
  EXPECT_EQ(encoder.release(), "\033(B\033[m");
  Screen u = t;
  u.setCursor(1, 2);
  u.putText("Y");
  EXPECT_EQ(encoder.update(t, u), "\033[1;2H\033(B\033[m\033[37;40ml");
}

TEST(FrameEncoder, RepaintClearsInTheCommonestBackground) {
  FrameEncoder encoder(ansiCodes(), testGlyphs(), sixteenColours);
  Screen s;
  s.setColor(7, 1);
  s.clear();
  s.setCursor(25, 80);
  s.setColor(14, 1);
  s.putText("Q");
  // One background everywhere: cleared in it, then the one letter; the last cell leaves the cursor
  // alone.
  EXPECT_EQ(encoder.repaint(s), "\033(B\033[m\033[37;41m\033[H\033[2J\033[25;80H\033[96md");
}

TEST(FrameEncoder, RepeatsARunOfOneByteCharactersAndErasesARunOfBlanks) {
  TermCodes codes = ansiCodes();
  codes.repeat = [](int n) { return "\033[" + std::to_string(n) + "b"; };
  codes.erase = [](int n) { return "\033[" + std::to_string(n) + "X"; };
  auto glyphs = testGlyphs();
  glyphs['W'].text = "\xe2\x94\x80";  // three bytes, as a box line in UTF-8
  FrameEncoder encoder(codes, glyphs, sixteenColours);
  Screen s;
  s.setColor(7, 1);
  s.setCursor(2, 1);
  s.putText("QQQQQQQQQQ");
  encoder.repaint(s);
  Screen t = s;
  t.setColor(15, 1);
  t.setCursor(1, 1);
  t.putText(std::string(8, 'A'));  // shown as "n"
  EXPECT_EQ(encoder.update(s, t), "\033[1;1H\033[97mn\033[7b");
  // A character of several bytes is written out: a repeat takes one byte's character only.
  Screen u = t;
  u.setCursor(3, 1);
  u.putText(std::string(4, 'W'));
  EXPECT_EQ(encoder.update(t, u), "\033[3;1H\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80");
  // Ten blanks in the run's colours: one erase, and the cursor stays where it began.
  Screen v = u;
  v.setColor(7, 1);
  v.setCursor(2, 1);
  v.putText(std::string(10, ' '));
  EXPECT_EQ(encoder.update(u, v), "\033[2;1H\033[37m\033[10X");
  // A short run is cheaper written out.
  Screen w = v;
  w.setColor(15, 1);
  w.setCursor(2, 1);
  w.putText("AA");
  EXPECT_EQ(encoder.update(v, w), "\033[97mnn");
}

TEST(FrameEncoder, TwoCardsTradingFrameColoursAreWrittenOneColourAfterTheOther) {
  FrameEncoder encoder(ansiCodes(), testGlyphs(), sixteenColours);
  // Two frames side by side on three rows, one white and one grey; then they trade colours.
  auto frames = [](int left, int right) {
    Screen s;
    for (int r = 1; r <= 3; ++r) {
      s.setCursor(r, 1);
      s.setColor(left, 2);
      s.putText("\xB3\xB3");
      s.setCursor(r, 5);
      s.setColor(right, 2);
      s.putText("\xB3\xB3");
    }
    return s;
  };
  const Screen before = frames(15, 7);
  const Screen after = frames(7, 15);
  encoder.repaint(before);
  const std::string bytes = encoder.update(before, after);
  // All of one frame, then all of the other: one change of colour (the grey is in force from the
  // repaint), where going row by row changes it five times.
  std::size_t changes = 0;
  for (std::size_t at = bytes.find('m'); at != std::string::npos; at = bytes.find('m', at + 1))
    ++changes;
  EXPECT_EQ(changes, 1u) << bytes;
  EXPECT_NE(bytes.find("\033[97m"), std::string::npos) << bytes;
}

// Where the moves of an xterm leave the cursor, from (row, column); other bytes are characters of
// one column. Fails on anything else.
void followMoves(const std::string& bytes, bool lineFeedReturns, int& row, int& column) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char b = bytes[i];
    if (b == '\r') {
      column = 0;
    } else if (b == '\n') {
      ++row;
      if (lineFeedReturns) column = 0;
    } else if (b == '\b') {
      --column;
    } else if (b == '\033' && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
      --row, ++i;
    } else if (b == '\033') {
      ASSERT_EQ(bytes[i + 1], '[') << bytes;
      std::size_t end = i + 2;
      while (end < bytes.size() &&
             (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
        ++end;
      ASSERT_LT(end, bytes.size()) << bytes;
      const std::string params = bytes.substr(i + 2, end - i - 2);
      const int a = params.empty() ? 1 : std::stoi(params);
      switch (bytes[end]) {
        case 'H':
          row = a - 1, column = std::stoi(params.substr(params.find(';') + 1)) - 1;
          break;
        case 'G':
          column = a - 1;
          break;
        case 'd':
          row = a - 1;
          break;
        case 'C':
          column += a;
          break;
        case 'D':
          column -= a;
          break;
        case 'A':
          row -= a;
          break;
        default:
          FAIL() << "not a move: " << bytes.substr(i, end - i + 1);
      }
      i = end;
    } else {
      ++column;
    }
  }
}

// The moves an xterm has, less those named in `without` ("hpa", "cub", ...).
TermCodes xtermMoves(const std::vector<std::string>& without, bool lineFeedReturns) {
  TermCodes c = ansiCodes();
  auto has = [&](const char* name) {
    return std::find(without.begin(), without.end(), name) == without.end();
  };
  if (!has("hpa")) c.toColumn = nullptr;
  if (!has("cuf")) c.right = nullptr;
  if (has("vpa")) c.toRow = [](int r) { return "\033[" + std::to_string(r + 1) + "d"; };
  if (has("cub")) c.left = [](int n) { return "\033[" + std::to_string(n) + "D"; };
  if (has("cr")) c.carriageReturn = "\r";
  if (has("cud1")) c.lineFeed = "\n";
  c.lineFeedReturns = lineFeedReturns;
  if (has("ri")) c.up = "\033M";
  if (!has("ri") && has("cuu1")) c.up = "\033[A";
  if (has("cub1")) c.backspace = "\b";
  if (has("cuf1")) c.right1 = "\033[C";
  return c;
}

TEST(FrameEncoder, TakesTheShortestMoveTheTerminalHas) {
  struct Case {
    const char* what;
    int fromRow, fromColumn;  // where a character is written first (from 0)
    int row, column;          // where the next one goes
    std::vector<std::string> without;
    std::string move;
    bool lineFeedReturns = false;
  };
  const std::vector<Case> cases = {
      {"down a row and back one: line feed, backspace", 4, 10, 5, 10, {}, "\n\b"},
      {"the next row's start: line feed, CR", 4, 10, 5, 0, {}, "\n\r"},
      {"a line feed that returns goes there alone", 4, 10, 5, 0, {}, "\n", true},
      {"this row's start: CR", 4, 10, 4, 0, {}, "\r"},
      {"up a row and back one: reverse index, backspace", 4, 10, 3, 10, {}, "\033M\b"},
      {"up without reverse index: cuu1", 4, 10, 3, 10, {"ri"}, "\033[A\b"},
      {"up with neither: vpa, backspace", 4, 10, 3, 10, {"ri", "cuu1"}, "\033[4d\b"},
      {"up with no row move: absolute", 4, 10, 3, 10, {"ri", "cuu1", "vpa"}, "\033[4;11H"},
      {"far up in the same column: vpa", 20, 10, 2, 11, {}, "\033[3d"},
      {"far up without vpa: absolute", 20, 10, 2, 11, {"vpa"}, "\033[3;12H"},
      {"down without a line feed: vpa and backspace", 4, 10, 5, 10, {"cud1"}, "\033[6d\b"},
      {"down with no row move: absolute", 4, 10, 5, 10, {"cud1", "vpa"}, "\033[6;11H"},
      {"two left: backspaces", 4, 10, 4, 9, {}, "\b\b"},
      {"nine left: CR and the two blanks before written again", 4, 10, 4, 2, {}, "\r  "},
      {"nine left without CR: the column (as short as cub, and tried first)",
       4,
       10,
       4,
       2,
       {"cr"},
       "\033[3G"},
      {"nine left without CR and hpa: cub", 4, 10, 4, 2, {"cr", "hpa"}, "\033[9D"},
      {"three left with backspace alone", 4, 10, 4, 8, {"hpa", "cub"}, "\b\b\b"},
      {"two right over blanks in the colours in force: written again", 4, 10, 4, 13, {}, "  "},
      {"from the last column, where the cursor's place is open: absolute",
       4,
       79,
       5,
       0,
       {},
       "\033[6;1H"},
  };
  const auto glyphs = testGlyphs();
  for (const Case& c : cases) {
    FrameEncoder encoder(xtermMoves(c.without, c.lineFeedReturns), glyphs, sixteenColours);
    Screen blank;
    encoder.repaint(blank);
    Screen first = blank;
    first.setCursor(c.fromRow + 1, c.fromColumn + 1);
    first.putText("A");
    encoder.update(blank, first);
    Screen second = first;
    second.setCursor(c.row + 1, c.column + 1);
    second.putText("B");
    const std::string bytes = encoder.update(first, second);
    EXPECT_EQ(bytes, c.move + glyphs['B'].text) << c.what;
    int row = c.fromRow, column = c.fromColumn + 1;
    if (column == kScreenColumns) continue;  // an absolute move, checked above
    followMoves(c.move, c.lineFeedReturns, row, column);
    EXPECT_EQ(row, c.row) << c.what;
    EXPECT_EQ(column, c.column) << c.what;
  }
}

// A card's frame of box lines in `fg` on green, its top-left corner at row 3 of `column`: the
// cells a cursor move recolours.
void frameAt(Screen& s, int column, int fg) {
  s.setColor(fg, 2);
  s.setCursor(3, column);
  s.putText("\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  for (int r = 4; r <= 6; ++r) {
    s.setCursor(r, column);
    s.putText("\xB3");
    s.setCursor(r, column + 8);
    s.putText("\xB3");
  }
  s.setCursor(7, column);
  s.putText("\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
}

// A cursor move in the game: the frame of one card turns grey, the next one's white; with the
// xterm's steps both are drawn in far fewer bytes than cell by cell.
TEST(FrameEncoder, RedrawsTwoTradedCardFramesWithShortSteps) {
  auto glyphs = testGlyphs();
  for (int pc : {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9}) glyphs[pc] = {"\xe2\x94\x80", false};
  Screen before, after;
  frameAt(before, 1, 15), frameAt(before, 12, 7);
  frameAt(after, 1, 7), frameAt(after, 12, 15);
  const int glyphBytes = 48 * 3;
  struct Case {
    std::vector<std::string> without;
    std::size_t most;  // bytes at most
  };
  // Moves and colours: cell by cell with absolute moves takes 238 bytes.
  for (const Case& c :
       std::vector<Case>{{{}, glyphBytes + 46},
                         {{"cr", "cud1", "ri", "cuu1", "cub1", "cub", "vpa"}, glyphBytes + 94}}) {
    FrameEncoder encoder(xtermMoves(c.without, false), glyphs, sixteenColours);
    encoder.repaint(before);
    const std::string bytes = encoder.update(before, after);
    EXPECT_LE(bytes.size(), c.most) << bytes;
  }
}

// Cursor moves back and forth between two cards whose frames trade looks, with a terminal's steps
// as tokens: every order of each frame's eight runs is weighed, and where the first frame ends
// is chosen for the second's order from there. The order search of before (two first orders, runs
// moved one or two at a time, the first frame ending near the second's runs) took 151, 166, 151
// and 166 bytes for these; the model shows the wanted screen after each.
TEST(FrameEncoder, WeighsEveryOrderOfAFramesRunsAndWhereTheFirstLookEnds) {
  Screen left, right;
  frameAt(left, 1, 15), frameAt(left, 12, 7);
  frameAt(right, 1, 7), frameAt(right, 12, 15);
  const Variant steps{true, true, true, false, true};
  const auto glyphs = testGlyphs();
  FrameEncoder encoder(tokenCodes(steps), glyphs, testLook);
  TokenTerminal terminal(steps.clearUsesBackground);
  terminal.play(encoder.repaint(left));
  std::vector<std::size_t> sizes;
  const Screen* shown = &left;
  for (const Screen* wanted : {&right, &left, &right, &left}) {
    const std::string bytes = encoder.update(*shown, *wanted);
    terminal.play(bytes);
    ASSERT_EQ(terminal.problem, "") << bytes;
    ASSERT_EQ(terminal.differences(*wanted, glyphs), "") << bytes;
    sizes.push_back(bytes.size());
    shown = wanted;
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{151, 165, 150, 165}));
}

// A search kept from an earlier frame is taken only for the same moves, and gives what a new one
// gives: a walk of the highlight over ten frames (more than the searches kept, so that they are
// also put aside), each frame from a terminal of unknown state, in bytes the same as an encoder
// that has weighed nothing before.
TEST(FrameEncoder, KeptOrderSearchesGiveWhatNewOnesGive) {
  auto board = [](int highlighted) {
    Screen s;
    for (int k = 0; k < 10; ++k) {
      const int top = k < 5 ? 3 : 12, left = 1 + (k % 5) * 14 + (k >= 5 ? 3 : 0);
      s.setColor(k == highlighted ? 15 : 7, 2);
      s.setCursor(top, left);
      s.putText("\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
      for (int r = top + 1; r <= top + 3; ++r) {
        s.setCursor(r, left);
        s.putText("\xB3");
        s.setCursor(r, left + 8);
        s.putText("\xB3");
      }
      s.setCursor(top + 4, left);
      s.putText("\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    }
    return s;
  };
  auto glyphs = testGlyphs();
  for (int pc : {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9}) glyphs[pc] = {"\xe2\x94\x80", false};
  FrameEncoder walker(xtermMoves({}, false), glyphs, sixteenColours);
  std::mt19937 random(7);
  int at = 0;
  for (int step = 0; step < 80; ++step) {
    const int next = (at + 1 + static_cast<int>(random() % 9)) % 10;
    FrameEncoder fresh(xtermMoves({}, false), glyphs, sixteenColours);
    walker.release(), fresh.release();
    const std::string walked = walker.update(board(at), board(next));
    EXPECT_EQ(walked, fresh.update(board(at), board(next))) << at << " to " << next;
    at = next;
  }
}

// Dropping bold with reverse video and the line-drawing set kept: sgr0 ends both, sgr sets what
// stays in one string, as a VT100's description has them.
TEST(FrameEncoder, SetsAllAttributesAtOnceWhereThatIsShorter) {
  TermCodes codes = xtermMoves({}, false);
  codes.foreground = codes.background = nullptr;
  codes.normal = "\033[m\017";
  codes.lineDrawingOn = "\016";
  codes.lineDrawingOff = "\017";
  auto mono = [](int fg, int bg) { return TermLook{-1, -1, fg % 16 >= 8, false, bg != 0}; };
  auto glyphs = testGlyphs();
  Screen before;
  before.setColor(15, 7);
  before.setCursor(3, 2);
  before.putText("\xC4\xC4");
  Screen after = before;
  after.setColor(7, 7);
  after.setCursor(3, 3);
  after.putText("\xC4");
  struct Case {
    bool withSgr;
    std::string change;
  };
  for (const Case& c : std::vector<Case>{{false, "\033[m\017\033[7m\016"}, {true, "\033[0;7m\016"}}) {
    if (c.withSgr)
      codes.attributes = [](bool bold, bool blink, bool reverse, bool lineDrawing) {
        return std::string("\033[0") + (bold ? ";1" : "") + (blink ? ";5" : "") +
               (reverse ? ";7" : "") + "m" + (lineDrawing ? "\016" : "\017");
      };
    FrameEncoder encoder(codes, glyphs, mono);
    encoder.repaint(before);
    // The cursor stands just after the two cells: back one, the change, the glyph.
    EXPECT_EQ(encoder.update(before, after), "\b" + c.change + glyphs[0xC4].text) << c.withSgr;
  }
}

TEST(AppendSgr, JoinsOnlyWholeColourSequences) {
  struct Case {
    std::string out, sgr, joined;
  };
  const std::vector<Case> cases = {
      {"x\033[37m", "\033[42m", "x\033[37;42m"},
      {"\033[1;5m", "\033[97m", "\033[1;5;97m"},
      {"\033(B\033[m", "\033[37m", "\033(B\033[m\033[37m"},  // no numbers: left as it is
      {"\033(0", "\033[31m", "\033(0\033[31m"},
      {"am", "\033[31m", "am\033[31m"},
      {"\033[5;10H", "\033[31m", "\033[5;10H\033[31m"},
      {"\033[31m", "\033(0", "\033[31m\033(0"},
      {"\033[?25m", "\033[31m", "\033[?25m\033[31m"},
  };
  for (const Case& c : cases) {
    std::string out = c.out;
    appendSgr(out, c.sgr);
    EXPECT_EQ(out, c.joined);
  }
}

}  // namespace
}  // namespace telva::term
