#pragma once
// The saved run's file, `run` in the state folder beside the record, kept through the folder's
// one door (term_state_folder.hpp): never followed through a link, each save a whole new file
// (made exclusively, flushed, renamed over the old one, the folder flushed), so that a kill at any
// moment leaves the last save or the one before it. A run is played by one process at a time: it
// holds a lock on `run.lock` for as long as it plays; a second TELVA that cannot have it takes a
// slot of its own (`run.2` with `run.2.lock`, `run.3` ...), or none when all are taken. Nothing
// here throws or waits: what goes wrong comes back as lines for standard error, each said once.

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/saved_run.hpp"
#include "terminal/term_state_folder.hpp"

namespace telva::term {

// $XDG_STATE_HOME/telva, or ~/.local/state/telva: the record's folder (see statsPath); empty
// without either.
std::string stateFolderPath(const char* xdgStateHome, const char* home);

class SavedRunFile {
 public:
  // Slots `run`, `run.2` ... `run.9`: as many TELVAs at once as anyone plays.
  static constexpr int kSlots = 9;

  // The runs kept in the folder at `folder`; `clock` dates what is set aside.
  explicit SavedRunFile(std::string folder, std::function<std::time_t()> clock = nullptr);
  ~SavedRunFile();
  SavedRunFile(const SavedRunFile&) = delete;
  SavedRunFile& operator=(const SavedRunFile&) = delete;

  // Takes the first slot no other TELVA holds, making the folder if need be, and holds it while
  // this lives. A slot past the first is told in one line ("another TELVA is playing the saved
  // run ..."), and so is none at all; false then, and nothing is read or saved.
  bool claim();
  bool claimed() const { return lock_ != nullptr; }
  // The claimed slot's file name: "run", "run.2" ...
  const std::string& slotName() const { return slot_; }
  std::string slotPath() const { return folder_.pathOf(slot_); }

  // The slot's saved run; none when there is none. One that cannot be read (damaged, cut short,
  // of a later version, of a state no play reaches, a link, no plain file) is set aside as
  // NAME.bad-DATE with one line, and none comes back: a new run starts.
  std::optional<SavedRun> load();
  // The run as the slot's file, whole, or the one saved before kept (false, one line).
  bool save(const SavedRun& run);
  // The run ended on purpose: its file goes.
  bool remove();

  // What went wrong, each line once, in the order it first happened.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void note(const std::string& problem);
  std::string path_;
  std::function<std::time_t()> clock_;
  StateFolder folder_;
  std::unique_ptr<FolderLock> lock_;
  std::string slot_;
  std::vector<std::string> problems_;
};

}  // namespace telva::term
