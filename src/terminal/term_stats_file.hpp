#pragma once
// The lifetime record in a file of its own, kept so that it is never lost nor left half written:
// each change is made under a lock on a file beside it (two games at once both count), written
// to a temporary file in the same folder, flushed to the disk and renamed over the old one, and
// the folder flushed too. A file that is not a record is moved aside and a new record starts; a
// record of a later version is left alone. Nothing here throws or waits for a person: what goes
// wrong comes back as lines for standard error.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/record.hpp"

namespace telva::term {

// $XDG_STATE_HOME/telva/stats, or ~/.local/state/telva/stats (a relative XDG_STATE_HOME is
// ignored, as the standard asks); empty without either.
std::string statsPath(const char* xdgStateHome, const char* home);

struct StatsResult {
  std::optional<Record> record;  // the record as it now stands; none when it could not be had
  bool busy = false;             // the lock was not had in time: nothing was changed
  bool unwritten = false;        // the change could not be written: the record is as it was
  std::vector<std::string> problems;
};

class StatsFile {
 public:
  explicit StatsFile(std::string path, double lockSeconds = 1.0)
      : path_(std::move(path)), lockSeconds_(lockSeconds) {}
  const std::string& path() const { return path_; }
  // Reads the record, applies `change` and writes it back, all under the lock. A missing file is
  // an empty record; `now` names a damaged file moved aside.
  StatsResult update(const std::function<void(Record&)>& change, std::time_t now);
  // Reads it only, changing nothing (a damaged file is reported, not moved).
  StatsResult read() const;

 private:
  std::string path_;
  double lockSeconds_;
};

// The record kept for a run: each game's change is written as the game ends; one the lock kept
// out is tried again with the next, and at the end. The problems are said once each, after the
// run, by whoever prints them.
class FileRecordKeeper final : public RecordKeeper {
 public:
  explicit FileRecordKeeper(StatsFile file, std::function<std::time_t()> clock = nullptr);
  void gameEnded(ComputerPlay computer, const HandResult& score) override;
  void gameCut(ComputerPlay computer) override;
  // Writes what is still waiting; none while a game of the run is still uncounted.
  std::optional<Record> standing() override;
  // Writes what is still waiting; call once the run is over.
  void finish();
  const std::optional<Record>& record() const { return record_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void write();
  void note(const std::string& problem);
  StatsFile file_;
  std::function<std::time_t()> clock_;
  std::vector<std::function<void(Record&)>> waiting_;
  std::optional<Record> record_;
  std::vector<std::string> problems_;
  bool givenUp_ = false;   // a later version's record, or no place for one: no more tries
  bool lastBusy_ = false;  // the last try found the lock held
};

}  // namespace telva::term
