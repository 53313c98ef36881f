#include "terminal/term_text_io.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>

namespace telva::term {

namespace {
volatile sig_atomic_t caught = 0;

extern "C" void noteStop(int signo) {
  caught = signo;
}

// No command is near this long; what a longer line holds past it is dropped, not kept.
constexpr std::size_t kLongestLine = 4096;
constexpr std::size_t kChunk = 4096;
}  // namespace

void endLinesOnStopSignals() {
  struct sigaction action {};
  action.sa_handler = noteStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a read or a pause the signal breaks into returns
  for (int signo : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaction(signo, &action, nullptr);
}

int stopSignalCaught() {
  return caught;
}

void StdioLines::write(const std::string& bytes) {
  std::size_t done = 0;
  while (!lost_ && done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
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
  if (lost_ || !(paced > 0)) return;
  timespec left{};
  left.tv_sec = static_cast<time_t>(paced);
  left.tv_nsec = static_cast<long>((paced - std::floor(paced)) * 1e9);
  while (nanosleep(&left, &left) != 0 && errno == EINTR && caught == 0) {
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
    char chunk[kChunk];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      const std::string_view got(chunk, static_cast<std::size_t>(n));
      pending_.append(got);
    } else if (n == 0 || errno != EINTR) {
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
