/*
 * Claims one of nine numbered slots in the state folder by holding its lock, then loads, saves and
 * removes the run under that slot's name. claim() has to succeed first: without a lock the other
 * file operations return at once and touch nothing. A file that load() cannot use is renamed out
 * of the way, so that a new run can be saved under the name. Failures come back as a false or
 * empty result, with a line kept in problems_ for the caller to fetch.
 */
#include "terminal/term_saved_run.hpp"

#include <cerrno>
#include <cstring>

#include "terminal/term_messages.hpp"
#include "terminal/term_stats_file.hpp"

namespace telva::term {

namespace {

constexpr const char* kFirstSlot = "run";

// The first slot has no number: 1 gives "run", 2 gives "run.2". Lock and temporary names are built
// on this.
std::string slotOf(int n) {
  return n == 1 ? std::string(kFirstSlot) : std::string(kFirstSlot) + "." + std::to_string(n);
}

}  // namespace

// Cuts the file name off the record's path, so both files share one folder. An empty path is
// handed on, and claim() reports it.
std::string stateFolderPath(const char* xdgStateHome, const char* home) {
  const std::string stats = statsPath(xdgStateHome, home);
  return stats.empty() ? stats : stats.substr(0, stats.rfind('/'));
}

SavedRunFile::SavedRunFile(std::string folder, std::function<std::time_t()> clock)
    : path_(std::move(folder)), clock_(std::move(clock)) {
  // Calling an empty std::function would throw, so wall time stands in.
  if (!clock_) clock_ = [] { return std::time(nullptr); };
}

// Members go in reverse order of declaration, so lock_ is let go before the folder_ it was made
// with.
SavedRunFile::~SavedRunFile() = default;

bool SavedRunFile::claim() {
  if (claimed()) return true;
  if (path_.empty()) {
    note("telva: neither XDG_STATE_HOME nor HOME is set" + std::string(kRunNotSaved));
    return false;
  }
  std::string problem;
  if (!folder_.isOpen() && folder_.open(path_, true, problem) != StateFolder::Opened::Yes) {
    note("telva: " + problem + std::string(kRunNotSaved));
    return false;
  }
  // With "run" and "run.2" busy, the third pass takes "run.3" and its lock "run.3.lock".
  for (int n = 1; n <= kSlots; ++n) {
    const std::string slot = slotOf(n);
    auto lock = std::make_unique<FolderLock>(folder_, slot + ".lock", 0.0, clock_());
    if (!lock->setAside().empty())
      note("telva: the saved run's lock " + folder_.pathOf(slot + ".lock") +
           " was a link, which the game does not follow; it is kept as " + lock->setAside());
    // Only a busy lock moves the search on; one that fails otherwise ends it, with no slot
    // claimed.
    if (lock->busy()) continue;
    if (!lock->held()) {
      note("telva: could not lock the saved run in " + folder_.path() + ": " + lock->error() +
           std::string(kRunNotSaved));
      return false;
    }
    // From here claimed() is true, and slot_ must be set before slotPath() is used below.
    lock_ = std::move(lock);
    slot_ = slot;
    // The slot is this process's alone now: temporary files beside it are no one's.
    folder_.removeLeftovers(slot_ + ".tmp.");
    if (n > 1)
      note("telva: another TELVA is playing the saved run in " + folder_.pathOf(kFirstSlot) +
           "; this one keeps its run in " + slotPath());
    return true;
  }
  note("telva: other TELVAs are playing every saved run in " + folder_.path() +
       ", so this run is not saved");
  return false;
}

std::optional<SavedRun> SavedRunFile::load() {
  if (!claimed()) return std::nullopt;
  const FileText file = folder_.read(slot_, kLargestSavedRunBytes);
  std::string why;
  switch (file.kind) {
    case FileKind::Missing:
      return std::nullopt;
    case FileKind::Failed:
      note("telva: could not read the saved run " + slotPath() + ": " + file.error +
           "; a new run starts");
      return std::nullopt;
    case FileKind::Link:
    case FileKind::NotPlain:
      why = file.error;
      break;
    case FileKind::TooLarge:
      why = "it is far too large";
      break;
    case FileKind::Text: {
      ParsedSavedRun parsed = parseSavedRun(file.text);
      if (parsed.kind == ParsedSavedRun::Kind::Read) return std::move(parsed.saved);
      const bool later = parsed.kind == ParsedSavedRun::Kind::Later;
      why = later ? "written by a later TELVA, its version " + parsed.problem : parsed.problem;
      break;
    }
  }
  // Reached with a reason in `why`; a missing file or a failed read has returned above, its name
  // left alone.
  setAside(why);
  return std::nullopt;
}

void SavedRunFile::setAside(const std::string& why) {
  if (!claimed()) return;
  const std::string aside = folder_.setAside(slot_, clock_());
  if (aside.empty()) {
    note("telva: the saved run " + slotPath() + " could not be taken up (" + why +
         ") nor moved aside: " + std::strerror(errno) + "; a new run starts");
  } else {
    note("telva: the saved run " + slotPath() + " could not be taken up (" + why +
         "); it is kept as " + aside + " and a new run starts");
  }
}

bool SavedRunFile::save(const SavedRun& run) {
  if (!claimed()) return false;
  const std::string text = formatSavedRun(run);
  // The same limit load() reads with: a longer file would be refused at the next start.
  if (text.size() > kLargestSavedRunBytes) {
    note("telva: the run has grown too long to save; the one saved before is kept");
    return false;
  }
  std::string error;
  if (folder_.replace(slot_, text, error)) return true;
  // Something put at the temporary file's name since the slot was claimed: cleared, once more.
  folder_.removeLeftovers(slot_ + ".tmp.");
  if (folder_.replace(slot_, text, error)) return true;
  note("telva: could not save the run in " + slotPath() + ": " + error +
       "; the one saved before is kept");
  return false;
}

// The lock stays held, so a later save() can use the slot again.
bool SavedRunFile::remove() {
  if (!claimed()) return false;
  if (folder_.remove(slot_)) return true;
  note("telva: could not remove the saved run " + slotPath() + ": " + std::strerror(errno));
  return false;
}

// Compares whole lines: a save failing the same way each time adds one line, a different error
// another.
void SavedRunFile::note(const std::string& problem) {
  for (const std::string& p : problems_)
    if (p == problem) return;
  problems_.push_back(problem);
}

}  // namespace telva::term
