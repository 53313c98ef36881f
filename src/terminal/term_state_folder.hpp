#pragma once
// The one door to the files the game keeps (the record, its lock, a saved run): everything goes
// through the descriptor of the game's own state folder, so that nothing there is ever followed
// through a link, in or out of it. The folder is made private (0700) and must be the player's
// own; a file in it is opened without following a link, written to a temporary file of its own
// (made exclusively), flushed, renamed over the old one and the folder flushed, so that a kill at
// any moment leaves the old file or the new one. Nothing here throws or prints.

#include <cstddef>
#include <ctime>
#include <string>

namespace telva::term {

enum class FileKind {
  Missing,   // no such file: nothing kept yet
  Text,      // read whole
  TooLarge,  // larger than the reader allows: not read
  Link,      // a symbolic link: never followed
  NotPlain,  // a FIFO, a device, a folder: never waited on
  Failed,    // could not be read (error says why)
};

struct FileText {
  FileKind kind = FileKind::Failed;
  std::string text;
  std::string error;
};

class StateFolder {
 public:
  StateFolder() = default;
  ~StateFolder();
  StateFolder(StateFolder&& other) noexcept;
  StateFolder& operator=(StateFolder&& other) noexcept;
  StateFolder(const StateFolder&) = delete;
  StateFolder& operator=(const StateFolder&) = delete;

  enum class Opened { Yes, Missing, Refused };
  // Opens the folder at `path`, with `make` making it and those above it (0700) as mkdir -p
  // does (Missing only without). The folder itself must be a real folder, not a link to one, and
  // the player's own; it is made private if it was not. Refused: `problem` says why, as the end of
  // a sentence ("the folder F is a link").
  Opened open(const std::string& path, bool make, std::string& problem);
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  std::string pathOf(const std::string& name) const { return path_ + "/" + name; }

  // The file `name` whole, never through a link, never waiting on what is no plain file.
  FileText read(const std::string& name, std::size_t largest) const;
  // `text` as the whole of `name`, or nothing changed (false, `error` says why).
  bool replace(const std::string& name, const std::string& text, std::string& error) const;
  // Moves `name` itself (a link is moved, never what it points to) to a name of its own beside
  // it, `name.bad-DATE`; the full path of that name, or empty (errno says why).
  std::string setAside(const std::string& name, std::time_t now) const;
  // Removes `name` (a link itself, never its target); true when it is gone.
  bool remove(const std::string& name) const;
  // Removes the files whose names begin with `prefix`: temporary files of killed writers.
  void removeLeftovers(const std::string& prefix) const;
  // A descriptor of `name` to lock, made if missing, never through a link (-1: errno says why;
  // ELOOP for a link).
  int openLockFile(const std::string& name) const;

 private:
  int fd_ = -1;
  std::string path_;
};

// An exclusive lock on a file of the folder, held while this lives. Not held: another TELVA kept
// it past `seconds` (busy), or it could not be taken at all (error says why). A link where the
// lock file should be is set aside (`setAside` names where) and a real lock file made instead.
class FolderLock {
 public:
  FolderLock(const StateFolder& folder, const std::string& name, double seconds, std::time_t now);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }
  bool busy() const { return busy_; }
  const std::string& error() const { return error_; }
  const std::string& setAside() const { return setAside_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool busy_ = false;
  std::string error_;
  std::string setAside_;
};

}  // namespace telva::term
