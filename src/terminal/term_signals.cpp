#include "terminal/term_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace telva::term {

namespace {

constexpr std::array<int, 3> kHeldBack = {SIGWINCH, SIGTSTP, SIGCONT};

// All the signals handled: every one whose default action ends the program (but the crashes,
// which CrashRestore answers where they happen), so that each ends the game with the terminal
// given back; and the three that wait for the wait.
std::vector<int> handledSignals() {
  std::vector<int> all = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                          SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO};
#ifdef SIGSTKFLT
  all.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  all.push_back(SIGPWR);
#endif
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(sig);
  all.insert(all.end(), kHeldBack.begin(), kHeldBack.end());
  return all;
}

// Set only by the handler and read by take().
volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gSuspend = 0;
volatile std::sig_atomic_t gResumed = 0;
volatile std::sig_atomic_t gWakeFd = -1;

volatile std::sig_atomic_t gReleaseHeldOutput = 0;

// The program is to end: output held by Ctrl-S (XOFF) must go on, or a write blocked on it, and
// the terminal's restore after it, would hold the ending up for as long as the terminal is held.
// Only turning XON/XOFF off lets held output go (tcflow's restart undoes only its own stop); the
// restore puts the settings back as they were. Both calls are safe in a handler.
void releaseHeldOutput(int tty) {
  termios settings{};
  if (tcgetattr(tty, &settings) != 0 || (settings.c_iflag & IXON) == 0) return;
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
  tcsetattr(tty, TCSANOW, &settings);
}

// ---- Giving the terminal back
// Everything the handlers read is set up before they are put in: they may only make
// async-signal-safe calls, and the heap or the terminal's own state may be what broke.
constexpr std::size_t kClosingRoom = 1024;
// How long a crash waits for the terminal to take the closing, and how long after a signal that
// ends the program the ending may take before the terminal is given up.
constexpr long long kCrashWaitNs = 500'000'000;
constexpr long long kEndingNs = 500'000'000;
constexpr long long kGiveUpWaitNs = 200'000'000;

char gClosing[kClosingRoom];
std::size_t gClosingLength = 0;
int gOut = -1;            // the terminal, non-blocking: a description of its own where one opens,
bool gOutShared = false;  // else a copy of the caller's, made non-blocking only while written
int gTtyFd = -1;
termios gSettings{};
int gNothing = -1;  // /dev/null, put in place of a terminal given up
bool gErrIsTerminal = false;
timer_t gEndingTimer{};
bool gHaveEndingTimer = false;
volatile std::sig_atomic_t gRestoreArmed = 0;
volatile std::sig_atomic_t gEndingTimed = 0;
volatile std::sig_atomic_t gGivenUp = 0;

long long nowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Writes the closing and puts the settings back, all async-signal-safe. Output held by Ctrl-S
// goes on first; a terminal that takes nothing until `deadline` has what it holds dropped
// (where the kernel can: a pty cannot drop what its reader has not read) and the closing is
// tried once more: nothing here blocks.
void giveTerminalBack(long long deadline) {
  if (gTtyFd >= 0) releaseHeldOutput(gTtyFd);
  int flags = -1;
  if (gOut >= 0 && gOutShared) {
    flags = fcntl(gOut, F_GETFL);
    if (flags >= 0) fcntl(gOut, F_SETFL, flags | O_NONBLOCK);
  }
  std::size_t done = 0;
  bool dropped = false;
  while (gOut >= 0 && done < gClosingLength) {
    const ssize_t n = write(gOut, gClosing + done, gClosingLength - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const long long left = deadline - nowNs();
      if (left > 0) {
        pollfd out{gOut, POLLOUT, 0};
        poll(&out, 1, static_cast<int>(left / 1'000'000) + 1);
        continue;
      }
      if (!dropped) {
        dropped = true;
        tcflush(gOut, TCOFLUSH);
        continue;
      }
    }
    break;  // a vanished terminal, or one that takes nothing
  }
  if (flags >= 0) fcntl(gOut, F_SETFL, flags);
  if (gTtyFd >= 0) tcsetattr(gTtyFd, TCSANOW, &gSettings);
}

// The ending has taken too long: the terminal is not being read (a stalled connection). The
// closing is tried once, the settings put back, and standard output (and standard error on the
// same terminal) become /dev/null, so that the write the program is held in, and every one
// after it, goes through and the program can end.
void giveUpTerminal() {
  if (gRestoreArmed == 0 || gGivenUp != 0) return;
  gGivenUp = 1;
  if (gNothing >= 0) {
    dup2(gNothing, STDOUT_FILENO);
    if (gErrIsTerminal) dup2(gNothing, STDERR_FILENO);
  }
  giveTerminalBack(nowNs() + kGiveUpWaitNs);
}

// After a signal that ends the program, while the terminal is held: the ending gets so long.
void timeTheEnding() {
  if (gRestoreArmed == 0 || !gHaveEndingTimer || gEndingTimed != 0) return;
  gEndingTimed = 1;
  itimerspec once{};
  once.it_value.tv_sec = static_cast<time_t>(kEndingNs / 1'000'000'000);
  once.it_value.tv_nsec = static_cast<long>(kEndingNs % 1'000'000'000);
  timer_settime(gEndingTimer, 0, &once, nullptr);
}

void onSignal(int sig) {
  const int savedErrno = errno;
  switch (sig) {
    case SIGWINCH:
      gResized = 1;
      break;
    case SIGTSTP:
      gSuspend = 1;
      break;
    case SIGCONT:
      gResumed = 1;
      break;
    default:
      // The ending's own timer (it sends SIGALRM) once it has been set; before, SIGALRM ends the
      // program as the others do.
      if (sig == SIGALRM && gEndingTimed != 0) {
        giveUpTerminal();
        break;
      }
      gStopSignal = sig;
      if (gReleaseHeldOutput != 0) releaseHeldOutput(STDOUT_FILENO);
      timeTheEnding();
      break;
  }
  if (gWakeFd >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(gWakeFd, &byte, 1);
  }
  errno = savedErrno;
}

sigset_t heldBack() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kHeldBack) sigaddset(&set, sig);
  return set;
}

// ---- Crashes
constexpr std::array<int, 7> kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Far above MINSIGSTKSZ, which is not a constant everywhere.
constexpr std::size_t kCrashStackSize = 64 * 1024;

std::array<struct sigaction, kFatal.size()> gPriorFatal{};
alignas(16) char gCrashStack[kCrashStackSize];
stack_t gPriorStack{};

void onCrash(int sig, siginfo_t* info, void* /*context*/) {
  if (gGivenUp == 0) giveTerminalBack(nowNs() + kCrashWaitNs);
  for (std::size_t i = 0; i < kFatal.size(); ++i) {
    if (kFatal[i] == sig) sigaction(sig, &gPriorFatal[i], nullptr);
  }
  // A fault the processor raised comes again as the handler returns, now under the action from
  // before, so the core dump shows where it was. A sent signal (kill, abort) is sent again.
  if (info == nullptr || info->si_code <= 0) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
  }
}

// The same terminal (device), for standard error.
bool sameTerminal(int a, int b) {
  struct stat first {};
  struct stat second {};
  return isatty(a) == 1 && isatty(b) == 1 && fstat(a, &first) == 0 && fstat(b, &second) == 0 &&
         first.st_rdev == second.st_rdev;
}

}  // namespace

CrashRestore::CrashRestore(int out, std::string_view closing, int tty, const termios& settings) {
  if (gRestoreArmed != 0 || closing.size() > kClosingRoom) return;
  std::memcpy(gClosing, closing.data(), closing.size());
  gClosingLength = closing.size();
  gOut = reopenNonBlocking(out);
  gOutShared = gOut < 0;
  if (gOutShared && out >= 0) gOut = fcntl(out, F_DUPFD_CLOEXEC, 0);
  gTtyFd = tty;
  gSettings = settings;
  gNothing = out == STDOUT_FILENO ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
  gErrIsTerminal = out == STDOUT_FILENO && sameTerminal(STDOUT_FILENO, STDERR_FILENO);
  sigevent ending{};
  ending.sigev_notify = SIGEV_SIGNAL;
  ending.sigev_signo = SIGALRM;
  gHaveEndingTimer = timer_create(CLOCK_MONOTONIC, &ending, &gEndingTimer) == 0;
  gGivenUp = 0;
  gEndingTimed = 0;
  stack_t stack{};
  stack.ss_sp = gCrashStack;
  stack.ss_size = sizeof gCrashStack;
  if (sigaltstack(&stack, &gPriorStack) != 0) {
    closeRestore();
    return;
  }
  struct sigaction action {};
  action.sa_sigaction = onCrash;
  sigfillset(&action.sa_mask);  // nothing else runs while the terminal is being given back
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (std::size_t i = 0; i < kFatal.size(); ++i) {
    sigaction(kFatal[i], nullptr, &gPriorFatal[i]);
    // Sent while ignored, the signal would not end the program: it is left alone.
    if (gPriorFatal[i].sa_handler != SIG_IGN) sigaction(kFatal[i], &action, nullptr);
  }
  gRestoreArmed = 1;
  armed_ = true;
}

CrashRestore::~CrashRestore() {
  if (!armed_) return;
  for (std::size_t i = 0; i < kFatal.size(); ++i) sigaction(kFatal[i], &gPriorFatal[i], nullptr);
  sigaltstack(&gPriorStack, nullptr);
  gRestoreArmed = 0;
  closeRestore();
}

void CrashRestore::closeRestore() {
  if (gHaveEndingTimer) timer_delete(gEndingTimer);
  gHaveEndingTimer = false;
  for (int* fd : {&gOut, &gNothing}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

bool terminalGivenUp() {
  return gGivenUp != 0;
}

int reopenNonBlocking(int fd) {
  struct stat was {};
  if (fstat(fd, &was) != 0 || !(S_ISFIFO(was.st_mode) || S_ISCHR(was.st_mode))) return -1;
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  const int own = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (own < 0) return -1;
  // The same pipe or device, not something put in its place meanwhile.
  struct stat is {};
  if (fstat(own, &is) != 0 || is.st_dev != was.st_dev || is.st_ino != was.st_ino ||
      is.st_rdev != was.st_rdev) {
    close(own);
    return -1;
  }
  return own;
}

void releaseHeldOutputOnStop(bool on) {
  gReleaseHeldOutput = on ? 1 : 0;
}

SignalIgnored::SignalIgnored(int sig) : sig_(sig) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(sig_, &ignore, &prior_);
}

SignalIgnored::~SignalIgnored() {
  sigaction(sig_, &prior_, nullptr);
}

Signals::Signals() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readFd_ = fds[0];
  writeFd_ = fds[1];
  handled_ = handledSignals();
  saved_.resize(handled_.size());
  for (std::size_t i = 0; i < handled_.size(); ++i) sigaction(handled_[i], nullptr, &saved_[i]);
  sigprocmask(SIG_SETMASK, nullptr, &savedMask_);
}

Signals::~Signals() {
  if (readFd_ < 0) return;
  // Curses puts in handlers of its own as it starts: these go too, whether or not install() ran.
  for (std::size_t i = 0; i < handled_.size(); ++i) sigaction(handled_[i], &saved_[i], nullptr);
  sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  gWakeFd = -1;
  close(readFd_);
  close(writeFd_);
}

void Signals::install() {
  gStopSignal = 0;
  gResized = 0;
  gSuspend = 0;
  gResumed = 0;
  gWakeFd = writeFd_;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal ends the ppoll it interrupts
  for (std::size_t i = 0; i < handled_.size(); ++i) {
    if (saved_[i].sa_handler != SIG_IGN) sigaction(handled_[i], &action, nullptr);
  }
  const sigset_t held = heldBack();
  sigprocmask(SIG_BLOCK, &held, nullptr);
  waitMask_ = savedMask_;
  for (int sig : kHeldBack) sigdelset(&waitMask_, sig);
}

bool Signals::wait(int fd, const timespec* timeout, Wake& wake) {
  wake = Wake{};
  pollfd fds[2] = {{fd, POLLIN, 0}, {readFd_, POLLIN, 0}};
  const int ready = ppoll(fds, 2, timeout, &waitMask_);
  if (ready < 0) {
    if (errno != EINTR) return false;
    wake.signal = true;
    return true;
  }
  wake.signal = fds[1].revents != 0;
  wake.input = (fds[0].revents & POLLIN) != 0;
  wake.gone = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  return true;
}

SignalNews Signals::take() {
  char buffer[64];
  while (read(readFd_, buffer, sizeof buffer) > 0) {
  }
  SignalNews news;
  news.stop = gStopSignal;
  news.resized = gResized != 0;
  news.suspend = gSuspend != 0;
  news.resumed = gResumed != 0;
  gResized = 0;
  gSuspend = 0;
  gResumed = 0;
  return news;
}

void Signals::stopHere() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &byDefault, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);  // held back until the mask lets it in: the program stops there
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // The SIGCONT that woke the program: the caller sets the terminal up again anyway.
  sigset_t cont;
  sigemptyset(&cont);
  sigaddset(&cont, SIGCONT);
  const timespec now{};
  while (sigtimedwait(&cont, nullptr, &now) == SIGCONT) {
  }
  gResumed = 0;
}

}  // namespace telva::term
