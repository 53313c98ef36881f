#include "terminal/term_text_io.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>

#include "terminal/term_signals.hpp"

namespace telva::term {

namespace {
volatile sig_atomic_t caught = 0;
// A byte for each stop signal, so that a wait on the streams wakes for it even when the signal
// comes just before the wait begins.
int wakeRead = -1;
volatile sig_atomic_t wakeWrite = -1;

extern "C" void noteStop(int signo) {
  const int savedErrno = errno;
  caught = signo;
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

// No command is near this long; what a longer line holds past it is dropped, not kept.
constexpr std::size_t kLongestLine = 4096;
constexpr std::size_t kChunk = 4096;
// After a stop signal, the run's last lines wait this long at most for a reader.
constexpr std::chrono::milliseconds kLastWords{500};
}  // namespace

void endLinesOnStopSignals() {
  int fds[2];
  if (wakeRead < 0 && pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead = fds[0];
    wakeWrite = fds[1];
  }
  struct sigaction action {};
  action.sa_handler = noteStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a read or a pause the signal breaks into returns
  for (int signo : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaction(signo, &action, nullptr);
}

int stopSignalCaught() {
  return caught;
}

StdioLines::StdioLines(TextForm form, double pace, bool bell)
    : form_(form), pace_(pace), bell_(bell), out_(reopenNonBlocking(STDOUT_FILENO)) {
  // A file never holds a write up; nor can a socket be opened anew.
  ownOut_ = out_ >= 0;
  if (!ownOut_) out_ = STDOUT_FILENO;
}

StdioLines::~StdioLines() {
  if (ownOut_) close(out_);
}

bool StdioLines::waitFor(int fd, short events) {
  for (;;) {
    int timeout = -1;
    if (caught != 0) {
      if (events == POLLIN) return false;  // what was typed and not yet read is left unanswered
      const auto now = std::chrono::steady_clock::now();
      if (!lastWordsBy_) lastWordsBy_ = now + kLastWords;
      if (now >= *lastWordsBy_) return false;
      timeout = static_cast<int>(
          std::chrono::ceil<std::chrono::milliseconds>(*lastWordsBy_ - now).count());
    }
    pollfd fds[2] = {{fd, events, 0}, {caught == 0 ? wakeRead : -1, POLLIN, 0}};
    const int ready = poll(fds, 2, timeout);
    // Ready, hung up or failed: the read or write itself tells which.
    if (ready < 0 && errno != EINTR) return true;
    if (ready > 0 && fds[0].revents != 0) return true;
  }
}

void StdioLines::write(const std::string& bytes) {
  std::size_t done = 0;
  while (!lost_ && !dropped_ && done < bytes.size()) {
    // A write that could block waits first, so a stop signal ends the wait.
    if (ownOut_ || caught != 0) {
      if (!waitFor(out_, POLLOUT)) {
        dropped_ = true;
        break;
      }
    }
    const ssize_t n = ::write(out_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!ownOut_ && caught == 0) waitFor(out_, POLLOUT);  // handed over non-blocking
    } else if (n < 0 && errno != EINTR) {
      lost_ = true;
    }
  }
}

void StdioLines::say(const Message& message) {
  write(formatMessage(message, form_) + "\n");
}

void StdioLines::pause(double seconds) {
  const double paced = seconds * pace_;
  if (lost_ || dropped_ || !(paced > 0)) return;
  timespec left{};
  left.tv_sec = static_cast<time_t>(paced);
  left.tv_nsec = static_cast<long>((paced - std::floor(paced)) * 1e9);
  while (nanosleep(&left, &left) != 0 && errno == EINTR && caught == 0) {
  }
}

void StdioLines::pauseForLine(double seconds) {
  const double paced = seconds * pace_;
  if (lost_ || inputEnded_ || !(paced > 0) || isatty(STDIN_FILENO) != 1) {
    pause(seconds);
    return;
  }
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    if (caught != 0) return;
    // The lines typed so far go with the pause; a line still being typed stays.
    if (const std::size_t end = pending_.rfind('\n'); end != std::string::npos) {
      pending_.erase(0, end + 1);
      return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double left =
        paced - (now.tv_sec - start.tv_sec) - (now.tv_nsec - start.tv_nsec) / 1e9;
    if (left <= 0) return;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&in, 1, static_cast<int>(std::ceil(left * 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    char chunk[kChunk];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      pending_.append(chunk, static_cast<std::size_t>(n));
      if (pending_.size() > kLongestLine) pending_.erase(0, pending_.size() - kLongestLine);
    } else if (n == 0 || errno != EINTR) {
      inputEnded_ = true;
      return;
    }
  }
}

void StdioLines::tone() {
  if (bell_ && form_ == TextForm::Plain) write("\a");
}

std::optional<std::string> StdioLines::readLine() {
  for (;;) {
    // Stopped by a signal: what was typed and not yet read is left unanswered.
    if (lost_ || caught != 0) return std::nullopt;
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    if (inputEnded_) {
      if (pending_.empty()) return std::nullopt;
      std::string line;
      line.swap(pending_);  // a last line without its end still counts
      return line;
    }
    // A line too long for a command keeps only its start: it is refused all the same.
    if (pending_.size() > kLongestLine) pending_.resize(kLongestLine);
    // Waited for first, so that a stop signal ends the wait, and so that standard input handed
    // over non-blocking has something to read.
    if (!waitFor(STDIN_FILENO, POLLIN)) continue;
    char chunk[kChunk];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      const std::string_view got(chunk, static_cast<std::size_t>(n));
      pending_.append(got);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      inputEnded_ = true;
    }
  }
}

bool StdioLines::stopped() const {
  return caught != 0;
}

double StdioLines::secondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

}  // namespace telva::term
