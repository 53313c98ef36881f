// The back end's signals: each one wakes the wait and is reported once, the stop signals by
// number; the handlers and the mask from before are back once the watch ends.

#include "console/term_signals.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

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

}  // namespace
}  // namespace telva::term
