// The screens of a hand the test bot plays through the scripted back end, cell by cell as tmux
// shows them when the real game plays the same hand: for a test that types the bot's keys into
// the game in a real terminal and compares every cell after each.
//
// Usage: screen_cells SEED COLOURS PAIRS utf8|narrow ACSC [ACS_SHOWN]
//   COLOURS and PAIRS as the terminal description has them (tput colors, tput pairs); ACSC its
//   line-drawing characters (tput acsc), used outside UTF-8; ACS_SHOWN "no" where the terminal in
//   the test cannot show them (their cells then print "?" for the character).
// For each wait for a key it prints "screen", one line per cell a person can tell apart (as
// game_moves.sh reads tmux: "ROW COLUMN FG BG ATTRIBUTES [CHARACTER]", blanks only with a
// background or in reverse video), then "key NAME" for the key the bot pressed (RIGHT, LEFT, UP,
// DOWN, END, ENTER, ESC, or CHAR and its code), and "end" once the hand is over.

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <iostream>
#include <string>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"
#include "console/term_glyphs.hpp"
#include "game/command_line.hpp"
#include "game/run.hpp"
#include "support/bot.hpp"
#include "support/input_print.hpp"
#include "terminal/term_colors.hpp"

namespace {

using namespace telva;

// The VT100 letters of the line glyphs, in the order of term::LineGlyph after None.
constexpr char kVt100Letters[] = "xqlkmjtuwvn0a-.,+`~fgyz{}";

struct Terminal {
  term::ColorPlan plan;
  std::vector<term::PairColors> pairs;
  bool utf8 = true;
  std::string acsc;
  bool showsLineSet = true;
};

std::string utf8Of(char32_t u) {
  std::string out;
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

// The character a cell shows and whether it is in the line-drawing set.
std::string glyphOf(std::uint8_t pc, const Terminal& t, bool& lineSet) {
  lineSet = false;
  const term::NarrowGlyph narrow = term::narrowGlyph(pc);
  if (t.utf8) {
    const char32_t u = term::cp437ToUnicode(pc);
    return wcwidth(static_cast<wchar_t>(u)) == 1 ? utf8Of(u) : std::string(1, narrow.ascii);
  }
  if (narrow.line != term::LineGlyph::None) {
    const char name = kVt100Letters[static_cast<int>(narrow.line) - 1];
    for (std::size_t i = 0; i + 1 < t.acsc.size(); i += 2)
      if (t.acsc[i] == name) {
        lineSet = true;
        return t.showsLineSet ? std::string(1, name) : "?";
      }
  }
  return std::string(1, narrow.ascii);
}

// A terminal colour (0-15) as tmux reports it, the foreground's or the background's.
std::string sgrOf(int colour, bool background) {
  if (colour < 0) return "-";
  const int base = background ? 40 : 30;
  return std::to_string(colour < 8 ? base + colour : base + 60 + colour - 8);
}

void printScreen(const Screen& s, const Terminal& t) {
  std::cout << "screen\n";
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = s.at(r, c);
      const term::CellLook look = term::cellLook(cell.fg, cell.bg, t.plan);
      int fg = -1, bg = -1;
      if (t.plan.depth != term::ColorDepth::Mono) {
        // Pair 0 is white on black, written out as such.
        fg = 7, bg = 0;
        for (const term::PairColors& p : t.pairs)
          if (look.pair != 0 && p.number == look.pair) fg = p.fg, bg = p.bg;
      }
      bool lineSet = false;
      const std::string ch = glyphOf(cell.ch, t, lineSet);
      std::string attributes;
      if (look.bold) attributes += 'b';
      if (look.blink) attributes += 'k';
      if (look.reverse) attributes += 'r';
      if (lineSet) attributes += 'a';
      const bool blank = ch == " ";
      const std::string shownBg = bg < 0 ? "40" : sgrOf(bg, true);
      if (blank) {
        // A blank shows its background and reverse video only.
        if (shownBg != "40" || look.reverse)
          std::cout << r << ' ' << c << " - " << shownBg << ' ' << (look.reverse ? 'r' : '-')
                    << '\n';
        continue;
      }
      std::cout << r << ' ' << c << ' ' << sgrOf(fg, false) << ' ' << shownBg << ' '
                << (attributes.empty() ? "-" : attributes) << ' ' << ch << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::cerr << "usage: screen_cells SEED COLOURS PAIRS utf8|narrow ACSC [ACS_SHOWN]\n";
    return 2;
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  Terminal t;
  const int colours = std::atoi(argv[2]);
  t.plan = term::colorPlanFor(colours > 0, colours, std::atoi(argv[3]));
  t.pairs = term::colorPairs(t.plan);
  t.utf8 = std::string(argv[4]) == "utf8";
  t.acsc = argv[5];
  t.showsLineSet = argc < 7 || std::string(argv[6]) != "no";

  ScriptedBackend backend;
  Console con(backend);
  GameState state;
  testing::Bot bot(backend, state, 1);
  backend.whenIdle([&]() -> std::optional<Input> {
    printScreen(backend.shown(), t);
    // The hand is over at "Play again?": the test ends there.
    if (backend.shown().rowText(22).rfind("Play again?", 0) == 0) return std::nullopt;
    std::optional<Input> k = bot.nextKey();
    if (k) std::cout << "key " << keyName(*k) << '\n';
    return k;
  });
  Options options = testing::seededOptions(std::strtoull(argv[1], nullptr, 10));
  options.fastStart = true;
  options.pace = 0;
  // Colour marks on the cards where the terminal shows too few colours, as the game decides.
  const int shown = t.plan.depth == term::ColorDepth::Sixteen ? 16
                    : t.plan.depth == term::ColorDepth::Eight ? 8
                                                              : 0;
  options.marks = marksWanted(MarksMode::Auto, shown, nullptr) ? MarksMode::On : MarksMode::Off;
  runProgram(con, state, options);
  std::cout << "end\n";
  return 0;
}
