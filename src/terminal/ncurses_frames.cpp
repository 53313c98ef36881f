// Control strings from the terminal's description (terminfo, through ncurses) for the frame
// encoder, and the glyphs and looks of the PC's characters and colours on this terminal.
#define NCURSES_WIDECHAR 1

#include "terminal/ncurses_frames.hpp"

#include "console/term_glyphs.hpp"
#include "terminal/term_signals.hpp"
#include "terminal/term_number_pattern.hpp"
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace telva {

namespace {

std::string* gCollected = nullptr;

int collect(int ch) {
  gCollected->push_back(static_cast<char>(ch));
  return ch;
}

// A capability as bytes to send: its padding worked out by tputs, "" when the terminal has none.
std::string expanded(const char* cap) {
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return "";
  std::string out;
  gCollected = &out;
  tputs(cap, 1, collect);
  gCollected = nullptr;
  return out;
}

std::string capability(const char* name) {
  const char* s = tigetstr(name);
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? std::string() : std::string(s);
}

std::string withParameters(const std::string& cap, int a, int b = 0) {
  if (cap.empty()) return "";
  return expanded(tiparm(cap.c_str(), a, b));
}

bool flag(const char* name) {
  return tigetflag(name) > 0;
}

// The VT100 character that names a line-drawing glyph in a terminal's acsc table.
char vt100Name(term::LineGlyph glyph) {
  using term::LineGlyph;
  switch (glyph) {
    case LineGlyph::VLine:
      return 'x';
    case LineGlyph::HLine:
      return 'q';
    case LineGlyph::ULCorner:
      return 'l';
    case LineGlyph::URCorner:
      return 'k';
    case LineGlyph::LLCorner:
      return 'm';
    case LineGlyph::LRCorner:
      return 'j';
    case LineGlyph::LTee:
      return 't';
    case LineGlyph::RTee:
      return 'u';
    case LineGlyph::TTee:
      return 'w';
    case LineGlyph::BTee:
      return 'v';
    case LineGlyph::Plus:
      return 'n';
    case LineGlyph::Block:
      return '0';
    case LineGlyph::Checker:
      return 'a';
    case LineGlyph::UArrow:
      return '-';
    case LineGlyph::DArrow:
      return '.';
    case LineGlyph::LArrow:
      return ',';
    case LineGlyph::RArrow:
      return '+';
    case LineGlyph::Diamond:
      return '`';
    case LineGlyph::Bullet:
      return '~';
    case LineGlyph::Degree:
      return 'f';
    case LineGlyph::PlusMinus:
      return 'g';
    case LineGlyph::LessEqual:
      return 'y';
    case LineGlyph::GreaterEqual:
      return 'z';
    case LineGlyph::Pi:
      return '{';
    case LineGlyph::Sterling:
      return '}';
    case LineGlyph::None:
      break;
  }
  return 0;
}

// A character in UTF-8, the locale's encoding wherever glyphs are Unicode (wcrtomb would ask the
// locale for every one); "?" for what is no character.
std::string utf8(wchar_t w) {
  const auto u = static_cast<std::uint32_t>(w);
  std::string out;
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    if (u >= 0xD800 && u < 0xE000) return "?";
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x110000) {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    return "?";
  }
  return out;
}

// Strings for numbers made without tiparm where they are the numbers in a fixed text.
term::NumberPattern::Format quickly(term::NumberPattern::Format format) {
  if (std::optional<term::NumberPattern> pattern = term::NumberPattern::learn(format))
    return *pattern;
  return format;
}

// A capability with one or two numbers (null: the terminal has none).
term::NumberPattern::Format withNumbers(const std::string& cap) {
  if (cap.empty()) return nullptr;
  // Most are read from the string itself; learning them asks tiparm six times each.
  if (std::optional<term::NumberPattern> pattern = term::NumberPattern::parse(cap)) return *pattern;
  return quickly([cap](int a, int b) { return withParameters(cap, a, b); });
}

// The same for one number, for the encoder to ask for as it needs it.
std::function<std::string(int)> withNumber(term::NumberPattern::Format format) {
  if (!format) return nullptr;
  return [format](int n) { return format(n, 0); };
}

std::function<std::string(int)> withNumber(const char* name) {
  return withNumber(withNumbers(capability(name)));
}

// The repeat and the erase of a run of cells, where the description has them.
void readRunCodes(term::TermCodes& codes) {
  // rep takes the character and the count and writes the character first; what follows it is the
  // repeat alone, good for any character, also one of several bytes in UTF-8.
  if (const std::string rep = capability("rep"); !rep.empty()) {
    const std::string x = withParameters(rep, 'x', 5);
    const std::string y = withParameters(rep, 'y', 5);
    if (x.size() > 1 && x[0] == 'x' && y[0] == 'y' && x.substr(1) == y.substr(1) &&
        x.find('x', 1) == std::string::npos) {
      codes.repeat = withNumber(
          quickly([rep](int n, int) { return withParameters(rep, 'x', n + 1).substr(1); }));
    }
  }
  codes.erase = withNumber("ech");
}

// Whether the terminal's output settings turn a line feed into CR LF, or change CR: then a line
// feed goes to the first column, or CR is no move to count on.
void readOutputSettings(bool& lineFeedReturns, bool& changesReturn) {
  termios settings{};
  lineFeedReturns = changesReturn = false;
  if (tcgetattr(STDOUT_FILENO, &settings) != 0 || (settings.c_oflag & OPOST) == 0) return;
  lineFeedReturns = (settings.c_oflag & ONLCR) != 0;
  changesReturn = (settings.c_oflag & (OCRNL | ONLRET | ONOCR)) != 0;
}

// The cursor's moves other than the absolute one, each where the description has it.
void readMoves(term::TermCodes& codes) {
  codes.toColumn = withNumber("hpa");
  codes.toRow = withNumber("vpa");
  codes.right = withNumber("cuf");
  codes.left = withNumber("cub");
  codes.right1 = expanded(tigetstr("cuf1"));
  codes.backspace = expanded(tigetstr("cub1"));
  // Up one row: the shorter of cuu1 and reverse index, which only scrolls at the top row, where
  // the encoder never moves up from.
  codes.up = expanded(tigetstr("cuu1"));
  const std::string reverseIndex = expanded(tigetstr("ri"));
  if (!reverseIndex.empty() && (codes.up.empty() || reverseIndex.size() < codes.up.size()))
    codes.up = reverseIndex;
  bool lineFeedReturns = false;
  bool changesReturn = false;
  readOutputSettings(lineFeedReturns, changesReturn);
  if (!changesReturn) codes.carriageReturn = expanded(tigetstr("cr"));
  // cud1 is a line feed on most terminals: it never scrolls here, since the encoder moves down
  // only to a row of the screen. The tty may add a CR to it.
  const std::string down = expanded(tigetstr("cud1"));
  if (down == "\n" && !changesReturn) {
    codes.lineFeed = down;
    codes.lineFeedReturns = lineFeedReturns;
  } else if (!down.empty() && down.find('\n') == std::string::npos) {
    codes.lineFeed = down;
  }
}

// sgr, for the encoder to set all attributes at once: taken where it begins with every attribute
// off (an SGR whose first number is 0), which also takes the colours, as sgr0 does.
std::function<std::string(bool, bool, bool, bool)> allAttributes(const std::string& sgr) {
  if (sgr.empty()) return nullptr;
  return [sgr](bool bold, bool blink, bool reverse, bool lineDrawing) -> std::string {
    // sgr's numbers: standout, underline, reverse, blink, dim, bold, invisible, protect, acs
    std::string out = expanded(tiparm(sgr.c_str(), 0, 0, reverse ? 1 : 0, blink ? 1 : 0, 0,
                                      bold ? 1 : 0, 0, 0, lineDrawing ? 1 : 0));
    const std::size_t sgrAt = out.find("\033[");
    if (sgrAt == std::string::npos || out.compare(sgrAt, 3, "\033[0") != 0 ||
        (out.size() > sgrAt + 3 && out[sgrAt + 3] != ';' && out[sgrAt + 3] != 'm'))
      return "";
    return out;
  };
}

// The terminal's own sequences the frames are written with; false where it lacks one they need.
bool readCodes(const term::ColorPlan& plan, term::TermCodes& codes) {
  const std::string cup = capability("cup");
  codes.normal = expanded(tigetstr("sgr0"));
  codes.clear = expanded(tigetstr("clear"));
  // Writing the last cell of the screen must not scroll it.
  if (cup.empty() || codes.normal.empty() || codes.clear.empty() || (flag("am") && !flag("xenl")))
    return false;
  const std::string setaf = capability("setaf");
  const std::string setab = capability("setab");
  if (plan.depth != term::ColorDepth::Mono && (setaf.empty() || setab.empty())) return false;
  codes.bold = expanded(tigetstr("bold"));
  codes.blink = expanded(tigetstr("blink"));
  codes.reverse = expanded(tigetstr("rev"));
  codes.attributes = allAttributes(capability("sgr"));
  if (plan.depth != term::ColorDepth::Sixteen && codes.bold.empty()) return false;
  if (plan.depth == term::ColorDepth::Mono && codes.reverse.empty()) return false;

  codes.moveTo = withNumbers(cup);
  readMoves(codes);
  codes.foreground = [setaf](int n) { return withParameters(setaf, n); };
  codes.background = [setab](int n) { return withParameters(setab, n); };
  codes.defaultColors = expanded(tigetstr("op"));
  codes.clearUsesBackground = flag("bce");
  readRunCodes(codes);
  codes.lineDrawingOn = expanded(tigetstr("smacs"));
  codes.lineDrawingOff = expanded(tigetstr("rmacs"));
  return true;
}

// What each PC character is written as.
std::array<term::TermGlyph, 256> glyphsFor(bool unicode, const term::TermCodes& codes,
                                           const std::array<wchar_t, 256>& wideGlyph) {
  // Outside a UTF-8 locale, line glyphs come from the terminal's line-drawing set. In one, box
  // lines stay Unicode though the set would take one byte where UTF-8 takes three: a terminal
  // keeps the set's letters in its cells ("lqqk"), which is what copying or capturing it gives.
  const std::string acsc = capability("acsc");
  const bool lineSet =
      !acsc.empty() && !codes.lineDrawingOn.empty() && !codes.lineDrawingOff.empty();
  auto acscChar = [&acsc](char name) -> char {
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
      if (acsc[i] == name) return acsc[i + 1];
    return 0;
  };

  std::array<term::TermGlyph, 256> glyphs;
  for (int pc = 0; pc < 256; ++pc) {
    const auto code = static_cast<std::uint8_t>(pc);
    if (unicode) {
      glyphs[pc] = {utf8(wideGlyph[pc]), false};
      continue;
    }
    const term::NarrowGlyph narrow = term::narrowGlyph(code);
    const char drawn = lineSet ? acscChar(vt100Name(narrow.line)) : 0;
    if (drawn != 0) {
      glyphs[pc] = {std::string(1, drawn), true};
    } else {
      glyphs[pc] = {std::string(1, narrow.ascii), false};
    }
  }
  return glyphs;
}

// How a PC foreground and background are shown, through the colour pairs of the plan.
auto looksFor(const term::ColorPlan& plan) {
  std::array<term::PairColors, 256> pairs{};
  for (const term::PairColors& p : term::colorPairs(plan))
    if (p.number >= 0 && p.number < 256) pairs[p.number] = p;
  auto lookOf = [plan, pairs](int fg, int bg) {
    const term::CellLook cell = term::cellLook(fg, bg, plan);
    term::TermLook look;
    if (cell.pair != 0) {
      look.fg = pairs[cell.pair].fg;
      look.bg = pairs[cell.pair].bg;
    } else if (plan.depth != term::ColorDepth::Mono) {
      // ncurses' pair 0 is white on black (the game never asks for the terminal's own colours).
      look.fg = COLOR_WHITE;
      look.bg = COLOR_BLACK;
    }
    look.bold = cell.bold;
    look.blink = cell.blink;
    look.reverse = cell.reverse;
    return look;
  };
  return lookOf;
}

}  // namespace

std::unique_ptr<term::FrameEncoder> makeFrameEncoder(bool unicode, const term::ColorPlan& plan,
                                                     const std::array<wchar_t, 256>& wideGlyph) {
  term::TermCodes codes;
  if (!readCodes(plan, codes)) return nullptr;
  std::array<term::TermGlyph, 256> glyphs = glyphsFor(unicode, codes, wideGlyph);
  return std::make_unique<term::FrameEncoder>(std::move(codes), glyphs, looksFor(plan));
}

std::string lineDrawingSetUp() {
  return expanded(tigetstr("enacs"));
}

std::string closingScreen() {
  if (!capability("smcup").empty()) return "";
  const std::string cup = capability("cup");
  return expanded(tigetstr("clear")) + withParameters(cup, 1, 0);
}

std::string crashClosing(bool mouse) {
  return std::string(mouse ? kMouseOff : "") + expanded(tigetstr("sgr0")) +
         expanded(tigetstr("cnorm")) + expanded(tigetstr("rmkx")) + expanded(tigetstr("rmcup")) +
         closingScreen();
}

namespace {

// Every sequence bound to a code, as ncurses lists them: a walk of its whole table of keys for
// each code, hundreds of them, and so slow.
std::vector<std::pair<std::string, int>> everyBoundSequence() {
  std::vector<std::pair<std::string, int>> found;
  for (int code = KEY_MIN; code <= KEY_MAX; ++code) {
    if (code == KEY_MOUSE) continue;
    for (int i = 0;; ++i) {
      char* bytes = keybound(code, i);
      if (bytes == nullptr) break;
      found.emplace_back(bytes, code);
      std::free(bytes);
    }
  }
  return found;
}

}  // namespace

std::vector<std::pair<std::string, int>> keypadSequences(const std::vector<const char*>& added) {
  // ncurses binds the description's key strings (the capabilities named k...) and those added:
  // each is asked for the code it has. One that only begins a longer sequence does not answer,
  // and then the slow list is the only sure one.
  // The description's strings by their place in its table, as tigetstr would find them by name.
  std::vector<const char*> candidates;
  for (int i = 0; i < STRCOUNT && strnames[i] != nullptr; ++i) {
    const char* value = CUR Strings[i];
    if (strnames[i][0] == 'k' && value != nullptr && value != reinterpret_cast<const char*>(-1) &&
        *value != '\0')
      candidates.push_back(value);
  }
  candidates.insert(candidates.end(), added.begin(), added.end());
  std::vector<std::pair<std::string, int>> found;
  std::unordered_set<std::string_view> seen;
  seen.reserve(candidates.size() * 2);
  for (const char* bytes : candidates) {
    const int code = key_defined(bytes);
    if (code < 0) return everyBoundSequence();
    if (code == 0 || code > KEY_MAX || code == KEY_MOUSE) continue;
    if (seen.insert(bytes).second) found.emplace_back(bytes, code);
  }
  return found;
}

std::vector<DescribedKey> describedKeys() {
  std::vector<DescribedKey> keys;
  auto usable = [](const char* value) {
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
  };
  for (int i = 0; i < STRCOUNT && strnames[i] != nullptr; ++i)
    if (strnames[i][0] == 'k' && usable(CUR Strings[i]))
      keys.push_back({strnames[i], CUR Strings[i]});
  // The extended strings follow the standard ones, their names those of the extended booleans
  // and numbers first.
  const TERMTYPE& type = *reinterpret_cast<TERMTYPE*>(cur_term);
  const int namesBefore = type.ext_Booleans + type.ext_Numbers;
  for (int j = 0; j < type.ext_Strings; ++j) {
    const char* name = type.ext_Names[namesBefore + j];
    const char* value = type.Strings[type.num_Strings - type.ext_Strings + j];
    if (name != nullptr && name[0] == 'k' && usable(value)) keys.push_back({nullptr, value});
  }
  return keys;
}

std::string keypadModeCode() {
  return expanded(tigetstr("smkx"));
}

bool reportsMouse() {
  return !capability("kmous").empty();
}

void writeToTerminal(const std::string& bytes) {
  std::size_t done = 0;
  // A terminal given up at the end (never read) gets nothing more.
  while (done < bytes.size() && !term::terminalGivenUp()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Handed over non-blocking: wait as a blocking write would; a signal ends the wait.
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, -1);
    } else if (n < 0 && errno != EINTR) {
      return;  // the terminal is gone; reading from it will tell
    }
  }
}

}  // namespace telva
