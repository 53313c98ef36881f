/*
 * Keeps small files in one folder, reaching each by name through the folder's descriptor instead
 * of by full path. StateFolder::open has to return Yes before the other file calls, because they
 * hand fd_ to the kernel. Failures come back as return values, with the reason in errno or in a
 * string. StateFolder's replace takes no lock itself, so a caller that reads, changes and writes
 * back holds a FolderLock across all three steps.
 */
#include "terminal/term_state_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "terminal/term_signals.hpp"

namespace telva::term {

namespace {

// Reads errno, so it has to run before another system call can change it.
std::string why() {
  return std::strerror(errno);
}

// The folders above `folder`, as mkdir -p makes them; the last one is made and checked by the
// caller, without following a link.
bool makeParents(const std::string& folder) {
  // Starts at 1 so the leading slash of an absolute path is not cut to an empty name: "/a/b/c"
  // makes "/a", then "/a/b".
  for (std::size_t at = 1; at < folder.size(); ++at) {
    if (folder[at] != '/') continue;
    if (::mkdir(folder.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

void sleepMs(long ms) {
  // Needs ms below 1000, since tv_nsec must stay under a second; 10 gives 10,000,000.
  timespec t{0, ms * 1'000'000L};
  // nanosleep writes the time left back into t, so an interrupted sleep goes on instead of
  // starting over.
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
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

std::string stampOf(std::time_t when) {
  std::tm t{};
  ::localtime_r(&when, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &t);
  return text;
}

// Renames within the folder, never over a file already there.
bool renameNoReplace(int dir, const std::string& from, const std::string& to) {
  if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without it: looked for first, which is as good where only this game writes.
  struct stat st {};
  // Not following links here makes even a dangling link count as a name already taken.
  if (::fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    // The same errno as renameat2 gives, so setAside goes on to its next number on either path.
    errno = EEXIST;
    return false;
  }
  return ::renameat(dir, from.c_str(), dir, to.c_str()) == 0;
}

}  // namespace

StateFolder::~StateFolder() {
  if (fd_ >= 0) ::close(fd_);
}

StateFolder::StateFolder(StateFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

StateFolder& StateFolder::operator=(StateFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Leaving -1 in the other object keeps its destructor from closing the descriptor now held
    // here.
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

StateFolder::Opened StateFolder::open(const std::string& path, bool make, std::string& problem) {
  path_ = path;
  if (make && (!makeParents(path) || (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST))) {
    problem = "could not make the folder " + path + ": " + why();
    return Opened::Refused;
  }
  // O_NOFOLLOW covers only the last part of the path; links among the folders above it are
  // followed.
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    struct stat st {};
    // errno is looked at before lstat below can overwrite it.
    if (errno == ENOENT && !make) return Opened::Missing;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      problem = "the folder " + path + " is a link, which the game does not follow";
    else
      problem = "could not open the folder " + path + ": " + why();
    return Opened::Refused;
  }
  struct stat st {};
  // Owner and mode are checked on the open descriptor, so they belong to the folder later used
  // even if the path is renamed meanwhile. A mode of 0755 leaves 055 after the mask and is
  // tightened; 0700 leaves 0 and needs no fchmod.
  if (::fstat(fd_, &st) != 0) {
    problem = "could not open the folder " + path + ": " + why();
  } else if (st.st_uid != ::geteuid()) {
    problem = "the folder " + path + " belongs to another user";
  } else if ((st.st_mode & 077) != 0 && ::fchmod(fd_, 0700) != 0) {
    problem = "could not make the folder " + path + " private: " + why();
  } else {
    return Opened::Yes;
  }
  ::close(fd_);
  // Keeps isOpen false and stops the destructor from closing the same number twice.
  fd_ = -1;
  return Opened::Refused;
}

FileText StateFolder::read(const std::string& name, std::size_t largest) const {
  FileText out;
  // Never waits: a FIFO or a device there is nothing of ours, and must not hold the game up.
  const int fd =
      ::openat(fd_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) {
    out.kind = errno == ENOENT ? FileKind::Missing : errno == ELOOP ? FileKind::Link
                                                                    : FileKind::Failed;
    out.error = errno == ELOOP ? "it is a link, which the game does not follow" : why();
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.kind = FileKind::NotPlain;
    out.error = "not a plain file";
  } else if (static_cast<std::size_t>(st.st_size) > largest) {
    out.kind = FileKind::TooLarge;
  } else {
    char chunk[4096];
    // The size is tested after each chunk, so the text never exceeds `largest` by more than 4096
    // bytes.
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // The kind stays Failed, its default; Text is set only at end of file, so a partial read
        // cannot pass for a whole one.
        out.error = why();
        break;
      }
      if (n == 0) {
        out.kind = FileKind::Text;
        break;
      }
      out.text.append(chunk, static_cast<std::size_t>(n));
      // A file that grows as it is read is not ours either.
      if (out.text.size() > largest) {
        out.kind = FileKind::TooLarge;
        break;
      }
    }
  }
  ::close(fd);
  return out;
}

bool StateFolder::replace(const std::string& name, const std::string& text,
                          std::string& error) const {
  // A file-size limit makes the write fail (EFBIG) instead of ending the program.
  const SignalIgnored limitIsAnError(SIGXFSZ);
  const std::string temp = name + ".tmp." + std::to_string(::getpid());
  // Made afresh: whatever stands at that name, a link among them, is neither followed nor reused.
  const int fd = ::openat(fd_, temp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    error = why();
    return false;
  }
  // Flushed before the rename; otherwise a power cut could leave the new name on data that never
  // reached the disk.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  if (!ok) error = why();
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = why();
  }
  // The rename replaces the name itself: a link there goes, and what it pointed to is untouched.
  if (ok && ::renameat(fd_, temp.c_str(), fd_, name.c_str()) != 0) {
    ok = false;
    error = why();
  }
  if (!ok) {
    ::unlinkat(fd_, temp.c_str(), 0);
    return false;
  }
  ::fsync(fd_);
  return true;
}

std::string StateFolder::setAside(const std::string& name, std::time_t now) const {
  const std::string base = name + ".bad-" + stampOf(now);
  // Tries the bare dated name first, then "-2" up to "-99", for files set aside within the same
  // second.
  for (int n = 1; n < 100; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (renameNoReplace(fd_, name, aside)) {
      ::fsync(fd_);
      return pathOf(aside);
    }
    // Only a taken name is worth another number; other errors would just repeat.
    if (errno != EEXIST) return "";
  }
  errno = EEXIST;
  return "";
}

bool StateFolder::remove(const std::string& name) const {
  if (::unlinkat(fd_, name.c_str(), 0) != 0) return errno == ENOENT;
  ::fsync(fd_);
  return true;
}

// Call it with the lock held, or it may delete the temporary file of a writer still at work. An
// empty prefix would match every entry.
void StateFolder::removeLeftovers(const std::string& prefix) const {
  // A second descriptor, because closedir closes the one given to fdopendir and fd_ must stay
  // open.
  const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
      ::unlinkat(fd_, entry->d_name, 0);
  }
  ::closedir(dir);
}

int StateFolder::openLockFile(const std::string& name) const {
  const int fd = ::openat(fd_, name.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after the close, which could change errno; FolderLock turns EINVAL into its own message.
    errno = EINVAL;
    return -1;
  }
  return fd;
}

FolderLock::FolderLock(const StateFolder& folder, const std::string& name, double seconds,
                       std::time_t now) {
  fd_ = folder.openLockFile(name);
  if (fd_ < 0 && errno == ELOOP) {
    setAside_ = folder.setAside(name, now);
    if (!setAside_.empty()) fd_ = folder.openLockFile(name);
  }
  if (fd_ < 0) {
    error_ = errno == EINVAL ? "it is not a plain file" : why();
    return;
  }
  // One try every 10 ms: 1.0 second gives 101 tries with 100 sleeps between them, and 0 still
  // gives one try.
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

// The lock file stays in place: were it removed, one process could hold the old file while another
// locked a new one of the same name.
FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

}  // namespace telva::term
