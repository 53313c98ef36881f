#pragma once
// The player's lifetime record against each computer: games finished, won and lost, points, the
// best hand, streaks and dates, kept from run to run. Here the record itself, its text form and
// how a game changes it; where it is kept is the back end's (a file in the terminal, the
// browser's storage in the page).

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "game/options.hpp"
#include "game/state.hpp"

namespace telva {

// Against one computer.
struct SideRecord {
  std::int64_t played = 0;  // games played to their end: won + lost
  std::int64_t won = 0;
  std::int64_t lost = 0;
  std::int64_t unfinished = 0;  // games left by Esc, or cut by a lost terminal or a fault
  std::int64_t pointsFor = 0;
  std::int64_t pointsAgainst = 0;
  std::int64_t bestHand = 0;  // the most points of one game won
  std::int64_t longestStreak = 0;
  std::int64_t currentStreak = 0;  // games won in a row up to the last one finished
  std::string firstPlayed;         // YYYY-MM-DD; empty before the first game
  std::string lastPlayed;
  bool operator==(const SideRecord&) const = default;
};

struct Record {
  SideRecord classic;
  SideRecord strong;
  SideRecord easy;
  SideRecord& against(ComputerPlay computer) {
    return computer == ComputerPlay::Strong ? strong
           : computer == ComputerPlay::Easy ? easy
                                            : classic;
  }
  const SideRecord& against(ComputerPlay computer) const {
    return const_cast<Record&>(*this).against(computer);
  }
  bool operator==(const Record&) const = default;
};

// The form this TELVA writes; a record of a later form is left alone, never overwritten. A new
// key is a new form: this one takes a key it does not know for damage. Form 2 added the easy
// computer's lines; a record of form 1 is read with none of its games.
inline constexpr int kRecordVersion = 2;
// Beyond any count a person reaches: a number past it is damage, not play, and a count stops
// there.
inline constexpr std::int64_t kLargestCount = 1'000'000'000'000;
// A record is a few hundred bytes; a file much larger is not one, and is not read whole.
inline constexpr std::size_t kLargestRecordBytes = 64 * 1024;

// A game played to its end, and a game left before it.
void countGame(Record& record, ComputerPlay computer, const HandResult& score,
               std::string_view today);
void countUnfinished(Record& record, ComputerPlay computer, std::string_view today);

// One "key value" a line, after a comment and the version.
std::string formatRecord(const Record& record);

struct ParsedRecord {
  enum class Kind { Read, Damaged, Later };
  Kind kind = Kind::Damaged;
  Record record;        // with Read
  std::string problem;  // with Damaged: what is wrong, in a few words; with Later: the version
};
ParsedRecord parseRecord(std::string_view text);

// "2026-12-21" for a moment, in local time: the record's dates.
std::string localDate(std::time_t when);

// For telva --stats: a short table, a row for each computer.
std::string recordTable(const Record& record);
// What telva --stats prints: the table under a line naming the file kept at `path`, or, before
// any game, that there is none yet.
std::string statsReport(const Record& record, std::string_view path);
// "Lifetime against classic: 41 of 77 won (53 %)."; empty before any game finished.
std::string lifetimeLine(const Record& record, ComputerPlay computer);

// What the run tells whoever keeps the record. The run reports each game as it ends.
class RecordKeeper {
 public:
  virtual ~RecordKeeper() = default;
  virtual void gameEnded(ComputerPlay computer, const HandResult& score) = 0;
  virtual void gameCut(ComputerPlay computer) = 0;
  // The record with every game of the run so far counted, for the run's last line; none where
  // that is not known (a record that could not be had or written).
  virtual std::optional<Record> standing() { return std::nullopt; }
};

}  // namespace telva
