#pragma once
// The notice shown while the terminal window is too small for the game's screen: 24 rows do, with
// a blank row left out.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace telva::term {

inline constexpr int kNeededColumns = 80;
inline constexpr int kNeededRows = 24;

bool windowFits(int columns, int rows);

// The notice as paragraphs, for a window of `columns` x `rows`.
std::vector<std::string> tooSmallText(int columns, int rows);

// One line of the notice, at a 0-based position of the window.
struct PlacedLine {
  int row;
  int column;
  std::string text;
};
// The notice word-wrapped to the window's width and centred in it; the lines that do not fit
// below the window's last row are left out. It names `namedColumns` x `namedRows`: the window's
// real size where curses has it at a smaller one (a giant window is capped).
std::vector<PlacedLine> tooSmallNotice(int columns, int rows, int namedColumns, int namedRows);
inline std::vector<PlacedLine> tooSmallNotice(int columns, int rows) {
  return tooSmallNotice(columns, rows, columns, rows);
}

// ---- Terminal types

// The description to play with when the machine has none for TERM=`name`: for a name that starts
// with "xterm" (xterm-kitty, xterm-ghostty, ...), xterm-256color, or xterm where that is missing
// too; "" for any other name. `described` tells whether the machine has a description.
std::string standInTerminal(const std::string& name,
                            const std::function<bool(const std::string&)>& described);

// The note for standard error after a game played with the stand-in, in lines of at most 79
// columns.
std::string standInNote(const std::string& name, const std::string& standIn);

// Why TERM=`name` cannot run the game, with what to try instead.
std::string unknownTerminalText(const std::string& name);
std::string cannotMoveCursorText(const std::string& name);

// ---- What could not be kept

// How the record's and the saved run's notes end when the state folder fails them.
inline constexpr std::string_view kRecordNotKept = ", so the record is not kept";
inline constexpr std::string_view kRunNotSaved = ", so the run is not saved";
// The notes for standard error after a run, with a note of the record's and one of the run's of
// the same cause said in one line (", so neither the record nor the run is kept", where the
// record's was); the others as they are, in order.
std::vector<std::string> joinedNotes(const std::vector<std::string>& notes);

}  // namespace telva::term
