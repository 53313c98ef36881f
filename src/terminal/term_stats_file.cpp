#include "terminal/term_stats_file.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "terminal/term_messages.hpp"
#include "terminal/term_state_folder.hpp"

namespace telva::term {

namespace {

constexpr const char* kLockName = "stats.lock";

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// What a read gave: the record, a problem, or both (none for a record of a later version).
struct Reading {
  std::optional<Record> record;
  ParsedRecord::Kind kind = ParsedRecord::Kind::Read;
  FileKind file = FileKind::Text;
  std::string problem;  // damaged: what is wrong
  std::string failure;  // the file could not be read at all
};

Reading readRecord(const StateFolder& folder, const std::string& name) {
  Reading r;
  const FileText file = folder.read(name, kLargestRecordBytes);
  r.file = file.kind;
  if (file.kind == FileKind::Missing) {
    r.record = Record{};
    return r;
  }
  if (file.kind == FileKind::Failed || file.kind == FileKind::NotPlain) {
    r.failure = "telva: could not read the record " + folder.pathOf(name) + ": " + file.error;
    return r;
  }
  // A link is as good as damaged: nothing of the player's is read or written through it.
  const ParsedRecord parsed =
      file.kind == FileKind::Link       ? ParsedRecord{ParsedRecord::Kind::Damaged, {}, file.error}
      : file.kind == FileKind::TooLarge ? parseRecord(std::string(kLargestRecordBytes + 1, '\n'))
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

// The record `name` of the folder (at `path`) read, changed and written back whole; a damaged
// one moved aside first and a new one started, a later version's left alone.
void changeRecord(const StateFolder& folder, const std::string& name, const std::string& path,
                  const std::function<void(Record&)>& change, std::time_t now,
                  StatsResult& result) {
  Reading r = readRecord(folder, name);
  if (!r.failure.empty()) {
    result.problems.push_back(r.failure);
    return;
  }
  if (r.kind == ParsedRecord::Kind::Later) {
    result.problems.push_back(laterVersion(path, r.problem));
    return;
  }
  if (r.kind == ParsedRecord::Kind::Damaged) {
    const std::string aside = folder.setAside(name, now);
    if (aside.empty()) {
      result.problems.push_back("telva: the record " + path + " cannot be read (" + r.problem +
                                ") nor moved aside: " + std::strerror(errno) +
                                "; this run is not counted");
      return;
    }
    result.problems.push_back("telva: the record " + path + " could not be read (" + r.problem +
                              "); it is kept as " + aside + " and a new record starts");
    r.record = Record{};
  }
  Record changed = *r.record;
  change(changed);
  std::string error;
  if (folder.replace(name, formatRecord(changed), error)) {
    result.record = changed;
    return;
  }
  result.problems.push_back("telva: could not write the record " + path + ": " + error +
                            "; what it held before is kept");
  result.unwritten = true;
  result.record = r.record;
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
  StateFolder folder;
  std::string problem;
  switch (folder.open(folderOf(path_), false, problem)) {
    case StateFolder::Opened::Missing:
      result.record = Record{};
      return result;
    case StateFolder::Opened::Refused:
      result.problems.push_back("telva: " + problem + ", so the record is not read");
      return result;
    case StateFolder::Opened::Yes:
      break;
  }
  const Reading r = readRecord(folder, nameOf(path_));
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
  StateFolder folder;
  std::string problem;
  if (folder.open(folderOf(path_), true, problem) != StateFolder::Opened::Yes) {
    result.problems.push_back("telva: " + problem + std::string(kRecordNotKept));
    return result;
  }
  const FolderLock lock(folder, kLockName, lockSeconds_, now);
  if (!lock.setAside().empty())
    result.problems.push_back("telva: the record's lock " + folder.pathOf(kLockName) +
                              " was a link, which the game does not follow; it is kept as " +
                              lock.setAside());
  if (!lock.held()) {
    result.busy = lock.busy();
    if (!lock.busy())
      result.problems.push_back("telva: could not lock the record in " + folder.path() + ": " +
                                lock.error());
    return result;
  }
  const std::string name = nameOf(path_);
  // Under the lock no writer is at work: temporary files left beside the record are no one's.
  folder.removeLeftovers(name + ".tmp.");
  changeRecord(folder, name, path_, change, now, result);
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

std::optional<Record> FileRecordKeeper::standing() {
  write();
  if (!waiting_.empty()) return std::nullopt;
  return record_;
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
