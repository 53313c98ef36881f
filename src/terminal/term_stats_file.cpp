#include "terminal/term_stats_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "terminal/term_signals.hpp"

namespace telva::term {

namespace {

constexpr const char* kTempPrefix = "stats.tmp.";

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string why() {
  return std::strerror(errno);
}

// The folder and those above it, as mkdir -p makes them.
bool makeFolders(const std::string& folder) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void sleepMs(long ms) {
  timespec t{0, ms * 1'000'000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// The lock beside the record, held while it lives. Not held: another TELVA kept it past the
// time (busy), or it could not be taken at all (error says why).
class Lock {
 public:
  Lock(const std::string& folder, double seconds) {
    fd_ = ::open((folder + "/stats.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      error_ = why();
      return;
    }
    const long tries = static_cast<long>(seconds * 100) + 1;
    for (long i = 0; i < tries; ++i) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        error_ = why();
        return;
      }
      if (i + 1 < tries) sleepMs(10);
    }
    busy_ = true;
  }
  ~Lock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  bool held() const { return held_; }
  bool busy() const { return busy_; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool busy_ = false;
  std::string error_;
};

// Temporary files of writers that were killed before their rename; under the lock no writer is
// at work, so none of them is anyone's any more.
void removeLeftovers(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, kTempPrefix, std::strlen(kTempPrefix)) == 0)
      ::unlink((folder + "/" + entry->d_name).c_str());
  }
  ::closedir(dir);
}

enum class ReadKind { Missing, Text, TooLarge, Failed };
struct FileText {
  ReadKind kind = ReadKind::Failed;
  std::string text;
  std::string error;
};

FileText readFile(const std::string& path) {
  FileText out;
  // Never waits: a FIFO or a device there is no record, and must not hold the game up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    out.kind = errno == ENOENT ? ReadKind::Missing : ReadKind::Failed;
    out.error = why();
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.error = "not a plain file";
  } else if (static_cast<std::size_t>(st.st_size) > kLargestRecordBytes) {
    out.kind = ReadKind::TooLarge;
  } else {
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        out.error = why();
        break;
      }
      if (n == 0) {
        out.kind = ReadKind::Text;
        break;
      }
      out.text.append(chunk, static_cast<std::size_t>(n));
      // A file that grows as it is read is not a record either.
      if (out.text.size() > kLargestRecordBytes) {
        out.kind = ReadKind::TooLarge;
        break;
      }
    }
  }
  ::close(fd);
  return out;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Written whole beside the old one, flushed, renamed over it, and the folder flushed: a crash at
// any moment leaves the old record or the new one.
bool replaceFile(const std::string& path, const std::string& text, std::string& error) {
  // A file-size limit makes the write fail (EFBIG) instead of ending the program.
  const SignalIgnored limitIsAnError(SIGXFSZ);
  const std::string folder = folderOf(path);
  const std::string temp = folder + "/" + kTempPrefix + std::to_string(::getpid());
  // Under the lock, with the leftovers gone, the name is free; a link put there is not followed.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = why();
    return false;
  }
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  if (!ok) error = why();
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = why();
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = why();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::string stampOf(std::time_t when) {
  std::tm t{};
  ::localtime_r(&when, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &t);
  return text;
}

// The damaged file under a name of its own beside the record, never over another.
std::string moveAside(const std::string& path, std::time_t now) {
  const std::string base = path + ".bad-" + stampOf(now);
  for (int n = 1; n < 100; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat st {};
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    return "";
  }
  errno = EEXIST;
  return "";
}

// What a read gave: the record, a problem, or both (none for a record of a later version).
struct Reading {
  std::optional<Record> record;
  ParsedRecord::Kind kind = ParsedRecord::Kind::Read;
  std::string problem;  // damaged: what is wrong
  std::string failure;  // the file could not be read at all
};

Reading readRecord(const std::string& path) {
  Reading r;
  const FileText file = readFile(path);
  if (file.kind == ReadKind::Missing) {
    r.record = Record{};
    return r;
  }
  if (file.kind == ReadKind::Failed) {
    r.failure = "telva: could not read the record " + path + ": " + file.error;
    return r;
  }
  const ParsedRecord parsed = file.kind == ReadKind::TooLarge
                                  ? parseRecord(std::string(kLargestRecordBytes + 1, '\n'))
                                  : parseRecord(file.text);
  r.kind = parsed.kind;
  if (parsed.kind == ParsedRecord::Kind::Read) r.record = parsed.record;
  r.problem = parsed.problem;
  return r;
}

std::string laterVersion(const std::string& path, const std::string& version) {
  return "telva: the record " + path + " was written by a later TELVA (its version " + version +
         "); it is left as it is, and this run is not counted";
}

// The record read from `target` (where `path` leads), changed and written back whole; a damaged
// one moved aside first and a new one started, a later version's left alone.
void changeRecord(const std::string& path, const std::string& target,
                  const std::function<void(Record&)>& change, std::time_t now,
                  StatsResult& result) {
  Reading r = readRecord(target);
  if (!r.failure.empty()) {
    result.problems.push_back(r.failure);
  } else if (r.kind == ParsedRecord::Kind::Later) {
    result.problems.push_back(laterVersion(path, r.problem));
  } else {
    if (r.kind == ParsedRecord::Kind::Damaged) {
      const std::string aside = moveAside(target, now);
      if (aside.empty()) {
        result.problems.push_back("telva: the record " + path + " cannot be read (" + r.problem +
                                  ") nor moved aside: " + why() + "; this run is not counted");
      } else {
        result.problems.push_back("telva: the record " + path + " could not be read (" + r.problem +
                                  "); it is kept as " + aside + " and a new record starts");
        r.record = Record{};
      }
    }
    if (r.record) {
      Record changed = *r.record;
      change(changed);
      std::string error;
      if (replaceFile(target, formatRecord(changed), error)) {
        result.record = changed;
      } else {
        result.problems.push_back("telva: could not write the record " + path + ": " + error +
                                  "; what it held before is kept");
        result.unwritten = true;
        result.record = r.record;
      }
    }
  }
}

}  // namespace

std::string statsPath(const char* xdgStateHome, const char* home) {
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
    return std::string(xdgStateHome) + "/telva/stats";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/telva/stats";
  return "";
}

StatsResult StatsFile::read() const {
  StatsResult result;
  const Reading r = readRecord(path_);
  if (!r.failure.empty()) {
    result.problems.push_back(r.failure);
  } else if (r.kind == ParsedRecord::Kind::Later) {
    result.problems.push_back("telva: the record " + path_ +
                              " was written by a later TELVA (its "
                              "version " +
                              r.problem + ")");
  } else if (r.kind == ParsedRecord::Kind::Damaged) {
    result.problems.push_back("telva: the record " + path_ + " cannot be read: " + r.problem);
  }
  result.record = r.record;
  return result;
}

StatsResult StatsFile::update(const std::function<void(Record&)>& change, std::time_t now) {
  StatsResult result;
  const std::string folder = folderOf(path_);
  if (!makeFolders(folder)) {
    result.problems.push_back("telva: could not make the folder " + folder +
                              " for the record: " + why());
    return result;
  }
  const Lock lock(folder, lockSeconds_);
  if (!lock.held()) {
    result.busy = lock.busy();
    if (!lock.busy())
      result.problems.push_back("telva: could not lock the record in " + folder + ": " +
                                lock.error());
    return result;
  }
  removeLeftovers(folder);
  // A record kept elsewhere through a link is changed where it lies, and the link kept.
  std::string target = path_;
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path_.c_str(), nullptr);
    if (real == nullptr) {
      result.problems.push_back("telva: the record " + path_ + " is a link to nothing there (" +
                                why() + "); this run is not counted");
      return result;
    }
    target = real;
    std::free(real);
  }
  changeRecord(path_, target, change, now, result);
  return result;
}

FileRecordKeeper::FileRecordKeeper(StatsFile file, std::function<std::time_t()> clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::time(nullptr); };
}

void FileRecordKeeper::gameEnded(ComputerPlay computer, const HandResult& score) {
  const std::string today = localDate(clock_());
  waiting_.push_back([=](Record& r) { countGame(r, computer, score, today); });
  write();
}

void FileRecordKeeper::gameCut(ComputerPlay computer) {
  const std::string today = localDate(clock_());
  waiting_.push_back([=](Record& r) { countUnfinished(r, computer, today); });
  write();
}

void FileRecordKeeper::finish() {
  write();
  // A refused write has said so already; a lock never had has not.
  if (!waiting_.empty() && !givenUp_ && lastBusy_) {
    note("telva: the record " + file_.path() + " was in use by another TELVA too long; " +
         std::to_string(waiting_.size()) + (waiting_.size() == 1 ? " game" : " games") +
         " of this run could not be counted");
  }
}

void FileRecordKeeper::write() {
  if (waiting_.empty() || givenUp_) return;
  const StatsResult result = file_.update(
      [this](Record& r) {
        for (const auto& change : waiting_) change(r);
      },
      clock_());
  for (const std::string& p : result.problems) note(p);
  // Tried again with the next game: the lock was busy, or the disk refused the write (it may
  // have room again by then).
  lastBusy_ = result.busy;
  if (result.busy) return;
  if (result.record) record_ = result.record;
  if (result.unwritten) return;
  // Written, or not to be written: either way these changes are done with.
  if (!result.problems.empty() && !result.record) givenUp_ = true;
  waiting_.clear();
}

void FileRecordKeeper::note(const std::string& problem) {
  for (const std::string& p : problems_)
    if (p == problem) return;
  problems_.push_back(problem);
}

}  // namespace telva::term
