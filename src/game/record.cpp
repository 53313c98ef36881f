#include "game/record.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <vector>

namespace telva {

namespace {

// A clock set back a while must not leave the first date after the last (a record that does not
// add up is taken for damage).
void stamp(SideRecord& side, std::string_view today) {
  // Dates are YYYY-MM-DD, so comparing them as text is comparing them in time. A first game sets
  // both dates. If the clock then goes back from 2026-03-05 to 2026-03-01, only firstPlayed moves.
  if (side.firstPlayed.empty() || today < side.firstPlayed) side.firstPlayed = today;
  if (side.lastPlayed.empty() || today > side.lastPlayed) side.lastPlayed = today;
}

// The record's numbers by their keys, for writing and reading alike.
struct NumberField {
  std::string_view key;
  // A pointer to member, so one loop can reach each count as side.*f.field.
  std::int64_t SideRecord::*field;
};
constexpr std::array<NumberField, 9> kNumbers = {{
    {"played", &SideRecord::played},
    {"won", &SideRecord::won},
    {"lost", &SideRecord::lost},
    {"unfinished", &SideRecord::unfinished},
    {"points_for", &SideRecord::pointsFor},
    {"points_against", &SideRecord::pointsAgainst},
    {"best_hand", &SideRecord::bestHand},
    {"longest_streak", &SideRecord::longestStreak},
    {"current_streak", &SideRecord::currentStreak},
}};
struct DateField {
  std::string_view key;
  std::string SideRecord::*field;
};
constexpr std::array<DateField, 2> kDates = {{
    {"first_played", &SideRecord::firstPlayed},
    {"last_played", &SideRecord::lastPlayed},
}};
constexpr std::array<std::pair<std::string_view, ComputerPlay>, 3> kSides = {{
    {"classic", ComputerPlay::Classic},
    {"strong", ComputerPlay::Strong},
    {"easy", ComputerPlay::Easy},
}};
// The computers a record of each form has lines for: the first two before form 2.
std::size_t sidesOfForm(std::int64_t version) {
  return version < 2 ? 2 : kSides.size();
}
constexpr std::string_view kComment = "# TELVA's lifetime record (telva --stats shows it)";

std::optional<std::int64_t> wholeNumber(std::string_view text) {
  std::int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars takes a minus sign and stops at the first character that is no digit, hence the
  // tests for n < 0 and for the end: "12x" is refused. The upper bound also leaves percent ample
  // room to multiply a count by 100.
  if (error != std::errc() || end != text.data() + text.size() || n < 0 || n > kLargestCount)
    return std::nullopt;
  return n;
}

// A count stops at the largest the reader takes, so the record written is always one it reads.
void addUpTo(std::int64_t& count, std::int64_t more) {
  count = more >= kLargestCount - count ? kLargestCount : count + more;
}

// A date as written, or "-" for none yet.
bool isDate(std::string_view text) {
  if (text == "-") return true;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // Fixed places for digits and dashes are what make the text comparisons in stamp and consistent
  // follow the calendar.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

// A side whose numbers cannot have come from play.
bool consistent(const SideRecord& s) {
  // True when the side fits together the way countGame keeps it. With 3 won and 2 lost, played
  // must be 5 and the longest streak at most 3. The dates are both empty or both set, and in
  // order.
  return s.won + s.lost == s.played && s.currentStreak <= s.longestStreak &&
         s.longestStreak <= s.won && (s.firstPlayed.empty() == s.lastPlayed.empty()) &&
         s.firstPlayed <= s.lastPlayed;
}

ParsedRecord damaged(std::string problem) {
  // Kind is Damaged by default, so only the reason needs setting; the record stays at zeros.
  ParsedRecord p;
  p.problem = std::move(problem);
  return p;
}

int percent(std::int64_t part, std::int64_t whole) {
  // Adding half of whole rounds to the nearest: 2 of 3 gives (200 + 1) / 3 = 67. No games gives 0
  // rather than a division by zero.
  return whole == 0 ? 0 : static_cast<int>((part * 100 + whole / 2) / whole);
}

// Right-aligned in its column; a number wider than that still keeps a blank before it.
std::string padded(std::string text, std::size_t width) {
  text.insert(0, text.size() < width ? width - text.size() : 1, ' ');
  return text;
}

}  // namespace

void countGame(Record& record, ComputerPlay computer, const HandResult& score,
               std::string_view today) {
  SideRecord& side = record.against(computer);
  stamp(side, today);
  // Games past the largest count are not counted at all: won and lost must still add up to it.
  if (side.played >= kLargestCount) return;
  side.played += 1;
  if (score.winner == Side::Player) {
    side.won += 1;
    addUpTo(side.pointsFor, score.points);
    side.bestHand = std::max<std::int64_t>(side.bestHand, score.points);
    side.currentStreak += 1;
    side.longestStreak = std::max(side.longestStreak, side.currentStreak);
  } else {
    side.lost += 1;
    addUpTo(side.pointsAgainst, score.points);
    side.currentStreak = 0;
  }
}

void countUnfinished(Record& record, ComputerPlay computer, std::string_view today) {
  SideRecord& side = record.against(computer);
  addUpTo(side.unfinished, 1);
  stamp(side, today);
}

std::string formatRecord(const Record& record) {
  std::string out = std::string(kComment) + "\nversion " + std::to_string(kRecordVersion) + "\n";
  for (const auto& [name, computer] : kSides) {
    const SideRecord& side = record.against(computer);
    // Zeros are written too, because parseRecord takes an absent key for damage.
    for (const NumberField& f : kNumbers)
      out +=
          std::string(name) + "." + std::string(f.key) + " " + std::to_string(side.*f.field) + "\n";
    for (const DateField& f : kDates) {
      const std::string& date = side.*f.field;
      // An empty date is written "-", so that the line still has a value; parseRecord turns it
      // back.
      out +=
          std::string(name) + "." + std::string(f.key) + " " + (date.empty() ? "-" : date) + "\n";
    }
  }
  return out;
}

namespace {

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// One "computer.key value" line read into the record: what is wrong with it ("line 4 has no
// count"), or nothing.
// One `side.key value` line into the record, of the first `sides` computers (a record of an
// older form has fewer); what is wrong with it, if anything.
std::optional<std::string> readField(Record& record, std::string_view line, int number,
                                     std::size_t sides) {
  const std::string at = "line " + std::to_string(number);
  const std::size_t dot = line.find('.');
  const std::size_t blank = line.find(' ');
  if (dot == std::string_view::npos || blank == std::string_view::npos || blank < dot)
    return at + " is not a key and a value";
  const std::string_view name = line.substr(0, dot);
  const std::string_view key = line.substr(dot + 1, blank - dot - 1);
  const std::string_view value = line.substr(blank + 1);
  const auto last = kSides.begin() + static_cast<std::ptrdiff_t>(sides);
  const auto side =
      std::find_if(kSides.begin(), last, [&](const auto& s) { return s.first == name; });
  if (side == last) return at + " names no computer";
  SideRecord& into = record.against(side->second);
  bool known = false;
  for (const NumberField& f : kNumbers)
    if (f.key == key) {
      const std::optional<std::int64_t> n = wholeNumber(value);
      if (!n) return at + " has no count";
      into.*f.field = *n;
      known = true;
    }
  for (const DateField& f : kDates)
    if (f.key == key) {
      if (!isDate(value)) return at + " has no date";
      into.*f.field = value == "-" ? std::string() : std::string(value);
      known = true;
    }
  if (!known) return at + " has an unknown key";
  return std::nullopt;
}

}  // namespace

ParsedRecord parseRecord(std::string_view text) {
  if (text.empty()) return damaged("it is empty");
  if (text.size() > kLargestRecordBytes) return damaged("it is far too large");
  if (text.back() != '\n') return damaged("its last line is cut short");
  const std::vector<std::string_view> lines = linesOf(text);
  std::size_t next = 0;
  while (next < lines.size() && !lines[next].empty() && lines[next].front() == '#') ++next;
  if (next == lines.size() || lines[next].substr(0, 8) != "version ")
    return damaged("it has no version line");
  const std::optional<std::int64_t> version = wholeNumber(lines[next].substr(8));
  if (!version || *version < 1) return damaged("its version is not a number");
  if (*version > kRecordVersion) {
    ParsedRecord later;
    later.kind = ParsedRecord::Kind::Later;
    later.problem = std::to_string(*version);
    return later;
  }
  Record record;
  std::vector<std::string> seen;
  for (std::size_t i = next + 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || line.front() == '#') continue;  // a person's own notes
    if (const std::optional<std::string> problem =
            readField(record, line, static_cast<int>(i + 1), sidesOfForm(*version)))
      return damaged(*problem);
    const std::string whole(line.substr(0, line.find(' ')));
    if (std::find(seen.begin(), seen.end(), whole) != seen.end())
      return damaged(whole + " is there twice");
    seen.push_back(whole);
  }
  if (seen.size() != sidesOfForm(*version) * (kNumbers.size() + kDates.size()))
    return damaged("some of its lines are missing");
  if (!consistent(record.classic) || !consistent(record.strong) || !consistent(record.easy))
    return damaged("its numbers do not add up");
  ParsedRecord read;
  read.kind = ParsedRecord::Kind::Read;
  read.record = record;
  return read;
}

std::string recordTable(const Record& record) {
  // A narrow table for an 80-column terminal: a row for each computer, a line for the rest.
  // "against" once only: the columns are the computer played, and your points and its.
  std::string table =
      "computer  played    won   lost  won %   your points  its points   best hand\n";
  std::string more;
  for (const auto& [name, computer] : kSides) {
    const SideRecord& s = record.against(computer);
    table += std::string(name) + std::string(7 - name.size(), ' ') +
             padded(std::to_string(s.played), 9) + padded(std::to_string(s.won), 7) +
             padded(std::to_string(s.lost), 7) +
             padded(s.played ? std::to_string(percent(s.won, s.played)) + " %" : "-", 7) +
             padded(std::to_string(s.pointsFor), 14) + padded(std::to_string(s.pointsAgainst), 12) +
             padded(std::to_string(s.bestHand), 12) + "\n";
    if (s.firstPlayed.empty()) continue;
    more += std::string(name) + ": won " + std::to_string(s.currentStreak) + " in a row (best " +
            std::to_string(s.longestStreak) + "), " + std::to_string(s.unfinished) +
            " unfinished, " + s.firstPlayed +
            (s.firstPlayed == s.lastPlayed ? "" : " to " + s.lastPlayed) + ".\n";
  }
  return table + more;
}

std::string statsReport(const Record& record, std::string_view path) {
  const auto none = [](const SideRecord& s) { return s.played == 0 && s.unfinished == 0; };
  if (none(record.classic) && none(record.strong)) return "No games recorded yet.\n";
  return "TELVA's lifetime record (" + std::string(path) + "):\n" + recordTable(record);
}

std::string localDate(std::time_t when) {
  std::tm t{};
  // Fills our own t, where plain localtime would share one buffer across the program.
  localtime_r(&when, &t);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &t);
  return text;
}

std::string lifetimeLine(const Record& record, ComputerPlay computer) {
  const SideRecord& s = record.against(computer);
  if (s.played == 0) return "";
  const std::string name(computerName(computer));
  return "Lifetime against " + name + ": " + std::to_string(s.won) + " of " +
         std::to_string(s.played) + " won (" + std::to_string(percent(s.won, s.played)) + " %).";
}

}  // namespace telva
