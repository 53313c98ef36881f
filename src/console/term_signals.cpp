#include "console/term_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace telva::term {

namespace {

// All the signals handled, the stop signals first; the last three wait for the wait.
constexpr std::array<int, 7> kHandled = {SIGINT,   SIGTERM, SIGHUP, SIGQUIT,
                                         SIGWINCH, SIGTSTP, SIGCONT};
constexpr std::array<int, 3> kHeldBack = {SIGWINCH, SIGTSTP, SIGCONT};

// Set only by the handler and read by take().
volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gSuspend = 0;
volatile std::sig_atomic_t gResumed = 0;
volatile std::sig_atomic_t gWakeFd = -1;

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
      gStopSignal = sig;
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

}  // namespace

Signals::Signals() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readFd_ = fds[0];
  writeFd_ = fds[1];
  for (std::size_t i = 0; i < kHandled.size(); ++i) sigaction(kHandled[i], nullptr, &saved_[i]);
  sigprocmask(SIG_SETMASK, nullptr, &savedMask_);
}

Signals::~Signals() {
  if (readFd_ < 0) return;
  // Curses puts in handlers of its own as it starts: these go too, whether or not install() ran.
  for (std::size_t i = 0; i < kHandled.size(); ++i) sigaction(kHandled[i], &saved_[i], nullptr);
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
  for (std::size_t i = 0; i < kHandled.size(); ++i) {
    if (saved_[i].sa_handler != SIG_IGN) sigaction(kHandled[i], &action, nullptr);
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
