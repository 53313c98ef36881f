#pragma once
// Faults of a run and the ways a run is stopped from outside the game.

#include <stdexcept>
#include <string>

namespace telva {

// Fault codes shown by the crash report. The list is repeated in doc/playing.md and the manual page.
namespace fault {
inline constexpr int kInternal = 51;        // any fault without a code of its own
inline constexpr int kOverflow = 6;         // an arithmetic result out of range
inline constexpr int kConsoleArgument = 5;  // a console service called out of range
inline constexpr int kOutOfMemory = 7;      // std::bad_alloc
inline constexpr int kSubscript = 9;        // a card slot or deck slot out of range
inline constexpr int kStringSpace = 14;     // a text grew past what can be stored
}  // namespace fault

// A fault of the run: it reaches the crash report with its code.
class Fault : public std::runtime_error {
 public:
  Fault(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// The run was stopped by something outside the game: the scripted keys ran out, the player quit at
// the "terminal too small" screen, the terminal went away, or a signal arrived. Deliberately not a
// std::exception, so no fault handler can mistake it for a fault of the game.
struct RunStop {
  enum class Why { ScriptEnded, QuitWhileTooSmall, TerminalLost, Signal };
  Why why;
  int signal = 0;
  std::string message;
};

}  // namespace telva
