#pragma once
// The signals the terminal back end answers, and the wait that lets them in. A handler only notes
// its signal and writes a byte to a pipe, so every wait wakes for a signal; the waits block in
// ppoll(), and an idle program uses no processor time. SIGWINCH, SIGTSTP and SIGCONT stay blocked
// except inside the wait, so they never cut a write to the terminal short.

#include <termios.h>

#include <array>
#include <csignal>
#include <ctime>
#include <string_view>
#include <vector>

namespace telva::term {

// What came since the last look.
struct SignalNews {
  int stop = 0;          // SIGINT, SIGTERM, SIGHUP, SIGQUIT or another that ends the program
  bool resized = false;  // SIGWINCH: the window changed size
  bool suspend = false;  // SIGTSTP: Ctrl-Z, the program is to stop
  bool resumed = false;  // SIGCONT: the program goes on after someone else stopped it
};

// What woke a wait on an input.
struct Wake {
  bool input = false;  // there is something to read
  bool gone = false;   // the input has hung up or is no longer valid
  bool signal = false;
};

class Signals {
 public:
  // Notes the handlers and the signal mask there were; changes nothing yet.
  Signals();
  Signals(const Signals&) = delete;
  Signals& operator=(const Signals&) = delete;
  // Puts back the handlers and the mask.
  ~Signals();

  bool ready() const { return readFd_ >= 0; }
  // Takes the signals over: after curses has put in handlers of its own. A signal ignored from
  // the start (nohup, a shell without job control) stays ignored.
  void install();

  // Blocks until `fd` can be read, a signal comes or the timeout (none: no timeout) passes.
  // Fails (false) only when the wait itself fails.
  bool wait(int fd, const timespec* timeout, Wake& wake);
  // The signals that came since the last call.
  SignalNews take();
  // Stops the program as SIGTSTP does by default, and returns once it goes on (SIGCONT).
  void stopHere();

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
  std::vector<int> handled_;
  std::vector<struct sigaction> saved_;
  sigset_t savedMask_{};
  sigset_t waitMask_{};
};

// A description of its own for the pipe or terminal `fd` writes to, opened non-blocking: a write
// on it never blocks, and the flag changes nothing for the others who share `fd` (a shell). -1
// for anything else (a file, a socket) or where it does not open. The caller closes it.
int reopenNonBlocking(int fd);

// While on, a signal that ends the program lets output held by Ctrl-S go on (XON/XOFF off until
// the terminal's settings are put back): on only while the game has the terminal, whose restore
// puts the settings back.
void releaseHeldOutputOnStop(bool on);

// While one lives, the signal is ignored; the action from before is put back after.
class SignalIgnored {
 public:
  explicit SignalIgnored(int sig);
  ~SignalIgnored();
  SignalIgnored(const SignalIgnored&) = delete;
  SignalIgnored& operator=(const SignalIgnored&) = delete;

 private:
  int sig_;
  struct sigaction prior_ {};
};

// While one lives, a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP or SIGSYS) gives the
// terminal back before the program dies: its handler, on a stack of its own so that even a stack
// overflow gets there, lets output held by Ctrl-S go on, writes `closing` to `out`, puts
// `settings` back on `tty` and lets the signal end the program as before (the same status and core
// dump; a handler that was there first, such as a sanitizer's, still runs). It waits half a second
// at most for a terminal that takes nothing, and drops what the terminal holds where it can.
//
// A signal that ends the program (see Signals) gives the ending half a second too: if the
// program is still held then (a terminal never read blocks every write to it), the closing is
// tried once, the settings put back, and standard output (and standard error on the same
// terminal) are given up: /dev/null from then on, so that the program can end. The ending's timer
// sends SIGALRM, which Signals must catch.
//
// One at a time; a second one, or a `closing` too long for the room kept for it, arms nothing.
class CrashRestore {
 public:
  CrashRestore(int out, std::string_view closing, int tty, const termios& settings);
  CrashRestore(const CrashRestore&) = delete;
  CrashRestore& operator=(const CrashRestore&) = delete;
  // Puts back the handlers and the signal stack from before.
  ~CrashRestore();

  bool armed() const { return armed_; }

 private:
  static void closeRestore();
  bool armed_ = false;
};

// The ending gave the terminal up: nothing more is written to it.
bool terminalGivenUp();

}  // namespace telva::term
