// The back end's signals: each one wakes the wait and is reported once, the stop signals by
// number; the handlers and the mask from before are back once the watch ends.

#include "terminal/term_signals.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace telva::term {
namespace {

// A pipe that is never written: a wait on its read end wakes only for signals or the timeout.
struct QuietInput {
  int fds[2] = {-1, -1};
  QuietInput() { EXPECT_EQ(pipe(fds), 0); }
  ~QuietInput() {
    close(fds[0]);
    close(fds[1]);
  }
};

SignalNews waitFor(Signals& signals, int fd) {
  const timespec second{1, 0};
  Wake wake;
  EXPECT_TRUE(signals.wait(fd, &second, wake));
  EXPECT_TRUE(wake.signal);
  EXPECT_FALSE(wake.input);
  return signals.take();
}

TEST(Signals, EachWakesTheWaitAndIsReportedOnce) {
  QuietInput input;
  Signals signals;
  ASSERT_TRUE(signals.ready());
  signals.install();

  // Held back outside the wait, let in by it.
  raise(SIGWINCH);
  EXPECT_FALSE(signals.take().resized);
  EXPECT_TRUE(waitFor(signals, input.fds[0]).resized);
  EXPECT_FALSE(signals.take().resized);

  raise(SIGCONT);
  EXPECT_TRUE(waitFor(signals, input.fds[0]).resumed);

  raise(SIGTSTP);
  const SignalNews suspend = waitFor(signals, input.fds[0]);
  EXPECT_TRUE(suspend.suspend);
  EXPECT_EQ(suspend.stop, 0);

  // A stop signal arrives at once and stays reported: the program is to end by it.
  raise(SIGTERM);
  EXPECT_EQ(signals.take().stop, SIGTERM);
  EXPECT_EQ(signals.take().stop, SIGTERM);
}

TEST(Signals, AWaitWithNothingToReportEndsAtItsTimeout) {
  QuietInput input;
  Signals signals;
  signals.install();
  const timespec brief{0, 1000000};
  Wake wake;
  ASSERT_TRUE(signals.wait(input.fds[0], &brief, wake));
  EXPECT_FALSE(wake.signal);
  EXPECT_FALSE(wake.input);
  const SignalNews news = signals.take();
  EXPECT_FALSE(news.resized || news.suspend || news.resumed);
  EXPECT_EQ(news.stop, 0);
}

TEST(Signals, TheHandlersAndTheMaskFromBeforeComeBack) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  sigset_t maskBefore;
  sigprocmask(SIG_SETMASK, nullptr, &maskBefore);
  {
    Signals signals;
    signals.install();
    struct sigaction during {};
    sigaction(SIGINT, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  sigset_t maskAfter;
  sigprocmask(SIG_SETMASK, nullptr, &maskAfter);
  EXPECT_EQ(sigismember(&maskAfter, SIGWINCH), sigismember(&maskBefore, SIGWINCH));
}

TEST(Signals, ASignalIgnoredFromTheStartStaysIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old {};
  sigaction(SIGHUP, &ignore, &old);
  {
    Signals signals;
    signals.install();
    struct sigaction during {};
    sigaction(SIGHUP, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
  }
  sigaction(SIGHUP, &old, nullptr);
}

// ---- Crashes: each runs in a child of its own, with a pseudo-terminal for its settings.

struct PseudoTerminal {
  int master = -1;
  int slave = -1;
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

constexpr const char* kClosing = "\033[?1006l\033[?1000l\033[?1049l";

// Never false: it only keeps the compiler from seeing that the recursion has no end.
volatile bool gDeeper = true;

[[gnu::noinline]] int overflow(int depth) {
  if (!gDeeper) return depth;
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return overflow(depth + 1) + frame[0];
}

// Runs `crash` in a child whose terminal is in cbreak/noecho with the crash restore armed; the
// child's status, what it wrote, and whether its terminal was given back its settings.
struct Crashed {
  int status = 0;
  std::string written;
  bool settingsBack = false;
};

template <typename Crash>
Crashed crashInChild(Crash crash) {
  PseudoTerminal tty;
  EXPECT_GE(tty.slave, 0);
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  termios start{};
  EXPECT_EQ(tcgetattr(tty.slave, &start), 0);
  start.c_lflag |= ECHO | ICANON;
  EXPECT_EQ(tcsetattr(tty.slave, TCSANOW, &start), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    // Whatever handler the test program has (a sanitizer's), the default action is what counts.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, SIG_DFL);
    termios game = start;
    game.c_lflag &= ~(ECHO | ICANON);
    tcsetattr(tty.slave, TCSANOW, &game);
    CrashRestore restore(out[1], kClosing, tty.slave, start);
    if (!restore.armed()) _exit(3);
    crash();
    _exit(4);
  }
  close(out[1]);
  Crashed result;
  char buffer[256];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.written.append(buffer, n);
  close(out[0]);
  EXPECT_EQ(waitpid(child, &result.status, 0), child);
  termios after{};
  EXPECT_EQ(tcgetattr(tty.slave, &after), 0);
  result.settingsBack = (after.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON);
  return result;
}

void expectDiedBy(const Crashed& crashed, int sig) {
  ASSERT_TRUE(WIFSIGNALED(crashed.status)) << "status " << crashed.status;
  EXPECT_EQ(WTERMSIG(crashed.status), sig);
  EXPECT_EQ(crashed.written, kClosing);
  EXPECT_TRUE(crashed.settingsBack);
}

TEST(CrashRestore, ASentFatalSignalGivesTheTerminalBackAndStillEndsTheProgram) {
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    SCOPED_TRACE(sig);
    expectDiedBy(crashInChild([sig] { kill(getpid(), sig); }), sig);
  }
  expectDiedBy(crashInChild([] { std::abort(); }), SIGABRT);
}

TEST(CrashRestore, AStackOverflowStillGetsTheTerminalBack) {
  expectDiedBy(crashInChild([] { overflow(0); }), SIGSEGV);
}

// The terminal's output full and never read: the crash gives up on the closing within a moment,
// puts the settings back all the same and ends the program by its signal.
TEST(CrashRestore, AnOutputNeverReadDoesNotHoldTheCrashUp) {
  PseudoTerminal tty;
  ASSERT_GE(tty.slave, 0);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  termios start{};
  ASSERT_EQ(tcgetattr(tty.slave, &start), 0);
  start.c_lflag |= ECHO | ICANON;
  ASSERT_EQ(tcsetattr(tty.slave, TCSANOW, &start), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    signal(SIGABRT, SIG_DFL);
    termios game = start;
    game.c_lflag &= ~(ECHO | ICANON);
    tcsetattr(tty.slave, TCSANOW, &game);
    // Full: the next blocking write would wait for good.
    const int flags = fcntl(out[1], F_GETFL);
    fcntl(out[1], F_SETFL, flags | O_NONBLOCK);
    const char page[4096] = {};
    while (write(out[1], page, sizeof page) > 0) {
    }
    fcntl(out[1], F_SETFL, flags);
    CrashRestore restore(out[1], kClosing, tty.slave, start);
    if (!restore.armed()) _exit(3);
    kill(getpid(), SIGABRT);
    _exit(4);
  }
  close(out[1]);
  int status = 0;
  pid_t waited = 0;
  // Half a second is what the crash waits; far more is still no wait for good.
  for (int tenths = 0; tenths < 100 && waited == 0; ++tenths) {
    waited = waitpid(child, &status, WNOHANG);
    if (waited == 0) usleep(100'000);
  }
  if (waited == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(out[0]);
  ASSERT_EQ(waited, child) << "the crash was held up by the full output";
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  termios after{};
  ASSERT_EQ(tcgetattr(tty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag & (ECHO | ICANON), static_cast<tcflag_t>(ECHO | ICANON));
}

TEST(CrashRestore, OnlyOneAtATimeAndTheHandlersAndStackFromBeforeComeBack) {
  struct sigaction before {};
  sigaction(SIGSEGV, nullptr, &before);
  stack_t stackBefore{};
  sigaltstack(nullptr, &stackBefore);
  const termios none{};
  {
    CrashRestore restore(-1, "", -1, none);
    ASSERT_TRUE(restore.armed());
    CrashRestore second(-1, "", -1, none);
    EXPECT_FALSE(second.armed());
    struct sigaction during {};
    sigaction(SIGSEGV, nullptr, &during);
    EXPECT_NE(during.sa_sigaction, before.sa_sigaction);
    EXPECT_TRUE((during.sa_flags & SA_ONSTACK) != 0);
  }
  struct sigaction after {};
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
  EXPECT_EQ(after.sa_flags & SA_ONSTACK, before.sa_flags & SA_ONSTACK);
  stack_t stackAfter{};
  sigaltstack(nullptr, &stackAfter);
  EXPECT_EQ(stackAfter.ss_sp, stackBefore.ss_sp);
  EXPECT_EQ(stackAfter.ss_flags, stackBefore.ss_flags);
  // Too long a closing for the room kept: nothing armed rather than half of it written.
  CrashRestore tooLong(-1, std::string(4096, 'x'), -1, none);
  EXPECT_FALSE(tooLong.armed());
}

}  // namespace
}  // namespace telva::term
