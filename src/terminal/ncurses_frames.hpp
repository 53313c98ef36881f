#pragma once
// The terminal back end's own frame output: a FrameEncoder set up from the terminal's description,
// for terminals whose description has what it needs (else the back end lets ncurses draw).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/term_colors.hpp"
#include "terminal/term_frame.hpp"
#include "terminal/term_keys.hpp"

namespace telva {

// After newterm. `wideGlyph` is what shows each PC code in a UTF-8 locale (`unicode`). Null when
// the terminal lacks cursor addressing, colours the plan needs, or cannot write its last cell
// without scrolling.
std::unique_ptr<term::FrameEncoder> makeFrameEncoder(bool unicode, const term::ColorPlan& plan,
                                                     const std::array<wchar_t, 256>& wideGlyph);

// The terminal's sequence that enables its line-drawing set ("" when it needs none).
std::string lineDrawingSetUp();

// What leaves a terminal without an alternate screen as the game's closing promises once curses
// has ended: the screen cleared and the cursor at the start of row 2. "" where the terminal has an
// alternate screen, which gives back the screen from before the game.
std::string closingScreen();

// What a crash writes before the program dies, curses having no chance to end: attributes off,
// the cursor shown, the keypad's own mode off and the alternate screen left (else the closing
// screen), the mouse reports off first when `mouse`.
std::string crashClosing(bool mouse);

// The key sequences ncurses decodes (its description's and those added by define_key) for the
// keypad's codes up to KEY_MAX, the mouse's excepted: each sequence once, with its code. After
// keypad(); `added` are the sequences given to define_key.
std::vector<std::pair<std::string, int>> keypadSequences(const std::vector<const char*>& added);

// The sequences of the description's key capabilities (those named k...; the extended ones with
// no name, ncurses giving them codes past the keypad's), empty ones left out.
struct DescribedKey {
  const char* name;  // null for an extended capability
  std::string_view bytes;
};
std::vector<DescribedKey> describedKeys();

// The sequences the keys are read by (the description's, with extra ones that terminals send
// whatever their description says) as ncurses would bind them, read from the description without
// building ncurses' table of keys; none where that table alone can say (a sequence that begins
// another, two capabilities alike). cursesKeySequences binds the extra ones in ncurses and asks
// it, after keypad(). In ncurses_input.cpp.
std::optional<std::vector<term::KeySequence>> describedKeySequences();
std::vector<term::KeySequence> cursesKeySequences();

// What sets the keypad's own mode, as keypad() sends it ("" where the terminal has none).
std::string keypadModeCode();

// Whether the terminal reports mouse presses: its description names the start of a report.
bool reportsMouse();
// The sequences that ask the terminal for press and release reports in the SGR form, and that
// stop them again.
inline constexpr const char* kMouseOn = "\033[?1000h\033[?1006h";
inline constexpr const char* kMouseOff = "\033[?1006l\033[?1000l";

// Writes all of `bytes` to standard output, past interruptions by signals.
void writeToTerminal(const std::string& bytes);

}  // namespace telva
