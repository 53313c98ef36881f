// The lifetime record: what a game changes in it, its text form read back, the texts that are not
// a record, and a run's games told to it as the board scored them.

#include "game/record.hpp"

#include <gtest/gtest.h>

#include "game/run.hpp"
#include "game/text_run.hpp"
#include "screen/layout.hpp"
#include "support/bot.hpp"
#include "support/hand_results.hpp"
#include "support/text_lines.hpp"

namespace telva {
namespace {

using testing::lost;
using testing::won;

TEST(Record, GamesAddUpWithStreaksAndTheBestHand) {
  Record r;
  countGame(r, ComputerPlay::Classic, won(30), "2026-12-01");
  countGame(r, ComputerPlay::Classic, won(12), "2026-12-01");
  countGame(r, ComputerPlay::Classic, lost(40), "2026-12-02");
  countGame(r, ComputerPlay::Classic, won(5), "2026-12-03");
  // An unfinished game moves lastPlayed to 4 December but adds nothing to played, and the streak
  // of one from the day before survives it.
  countUnfinished(r, ComputerPlay::Classic, "2026-12-04");
  countGame(r, ComputerPlay::Strong, lost(9), "2026-12-04");
  const SideRecord& c = r.classic;
  EXPECT_EQ(c.played, 4);
  EXPECT_EQ(c.won, 3);
  EXPECT_EQ(c.lost, 1);
  EXPECT_EQ(c.unfinished, 1);
  EXPECT_EQ(c.pointsFor, 47);
  EXPECT_EQ(c.pointsAgainst, 40);
  EXPECT_EQ(c.bestHand, 30);
  // The wins of 30 and 12 make the streak of two, the loss of 40 resets it, and the win of 5
  // starts again at one.
  EXPECT_EQ(c.longestStreak, 2);
  EXPECT_EQ(c.currentStreak, 1);
  EXPECT_EQ(c.firstPlayed, "2026-12-01");
  EXPECT_EQ(c.lastPlayed, "2026-12-04");
  // A clock set back moves neither date the wrong way, and the record still reads.
  countGame(r, ComputerPlay::Classic, lost(1), "2026-11-15");
  EXPECT_EQ(c.firstPlayed, "2026-11-15");
  EXPECT_EQ(c.lastPlayed, "2026-12-04");
  EXPECT_EQ(parseRecord(formatRecord(r)).kind, ParsedRecord::Kind::Read);
  EXPECT_EQ(r.strong.played, 1);
  EXPECT_EQ(r.strong.lost, 1);
  EXPECT_EQ(r.strong.currentStreak, 0);
  // The late loss is the fifth finished game: 3 of 5 is 60 %, and the unfinished one is left out
  // of the division.
  EXPECT_EQ(lifetimeLine(r, ComputerPlay::Classic), "Lifetime against classic: 3 of 5 won (60 %).");
  EXPECT_EQ(lifetimeLine(r, ComputerPlay::Strong), "Lifetime against strong: 0 of 1 won (0 %).");
  EXPECT_EQ(lifetimeLine(Record{}, ComputerPlay::Strong), "");
}

TEST(Record, ItsTextIsReadBackAsItWasAndAPersonCanReadIt) {
  Record r;
  countGame(r, ComputerPlay::Strong, won(118), "2026-11-30");
  countUnfinished(r, ComputerPlay::Classic, "2026-12-21");
  const std::string text = formatRecord(r);
  EXPECT_NE(text.find("\nversion 2\n"), std::string::npos);
  EXPECT_NE(text.find("\neasy.played 0\n"), std::string::npos);
  EXPECT_NE(text.find("\nstrong.best_hand 118\n"), std::string::npos);
  EXPECT_NE(text.find("\nclassic.first_played 2026-12-21\n"), std::string::npos);
  EXPECT_NE(text.find("\nclassic.played 0\n"), std::string::npos);
  const ParsedRecord back = parseRecord(text);
  ASSERT_EQ(back.kind, ParsedRecord::Kind::Read) << back.problem;
  EXPECT_EQ(back.record, r);
  EXPECT_EQ(parseRecord(formatRecord(Record{})).record, Record{});

  const std::string table = recordTable(r);
  EXPECT_EQ(table.substr(0, table.find('\n')),
            "computer  played    won   lost  won %   your points  its points   best hand");
  EXPECT_NE(table.find("strong         1      1      0  100 %           118           0         118"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("\nclassic: won 0 in a row (best 0), 1 unfinished, 2026-12-21.\n"),
            std::string::npos)
      << table;
  for (std::size_t at = 0, end; at < table.size(); at = end + 1) {
    end = table.find('\n', at);
    EXPECT_LE(end - at, 79u) << "a line of the table is wider than a terminal";
  }
}

// telva --stats: the table under the file's name once a game is kept, even one left unfinished;
// before any, one line and no file named.
TEST(Record, TheStatsReportSaysWhenNoGameIsRecordedYet) {
  EXPECT_EQ(statsReport(Record{}, "/home/you/.local/state/telva/stats"),
            "No games recorded yet.\n");
  Record cut;
  countUnfinished(cut, ComputerPlay::Strong, "2026-12-21");
  Record one;
  countGame(one, ComputerPlay::Classic, won(12), "2026-12-21");
  for (const Record& r : {cut, one}) {
    const std::string report = statsReport(r, "/s/stats");
    EXPECT_EQ(report, "TELVA's lifetime record (/s/stats):\n" + recordTable(r));
  }
}

TEST(Record, TextsThatAreNoRecordAreToldApart) {
  const std::string good = formatRecord(Record{});
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"", "it is empty"},
      {good.substr(0, good.size() / 2), "its last line is cut short"},
      {good.substr(0, good.rfind("strong.")), "some of its lines are missing"},
      {std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\n",
                   10),
       "it has no version line"},
      {replaced("version 2", "version x"), "its version is not a number"},
      // Form 1 had no easy computer: its lines there are damage.
      {replaced("version 2", "version 1"), "line 25 names no computer"},
      {replaced("classic.won 0", "classic.won -3"), "line 4 has no count"},
      {replaced("classic.won 0", "classic.won 99999999999999999999"), "line 4 has no count"},
      {replaced("classic.won 0", "classic.won 2"), "its numbers do not add up"},
      {replaced("classic.won 0", "classic.wins 0"), "line 4 has an unknown key"},
      {replaced("classic.won 0", "classic.played 0"), "classic.played is there twice"},
      {replaced("classic.won 0", "bridge.won 0"), "line 4 names no computer"},
      {replaced("classic.last_played -", "classic.last_played yesterday"), "line 13 has no date"},
      {std::string(kLargestRecordBytes + 1, '\n'), "it is far too large"},
  };
  for (const Case& c : cases) {
    const ParsedRecord p = parseRecord(c.text);
    EXPECT_EQ(p.kind, ParsedRecord::Kind::Damaged) << c.problem;
    EXPECT_EQ(p.problem, c.problem);
  }
  // A later TELVA's record is not damage: it is left alone, whatever follows its version.
  const ParsedRecord later = parseRecord("# a later TELVA\nversion 3\nclassic.elo 1500\n");
  EXPECT_EQ(later.kind, ParsedRecord::Kind::Later);
  EXPECT_EQ(later.problem, "3");
}

// Counts that reach the largest the reader takes stop there, so that every record written is
// read back; won and lost still add up to the games played.
TEST(Record, CountsStopAtTheLargestTheReaderTakes) {
  constexpr std::int64_t top = kLargestCount;
  struct Case {
    const char* what;
    SideRecord before;
    HandResult game;
    bool cut;
    SideRecord after;
  };
  const Case cases[] = {
      {"games played at the top: neither won nor lost grows",
       {top, top - 5, 5, 0, 10, 20, 30, top - 5, top - 5, "2026-01-01", "2026-01-01"},
       won(40),
       false,
       {top, top - 5, 5, 0, 10, 20, 30, top - 5, top - 5, "2026-01-01", "2026-12-21"}},
      {"the last game below the top is counted",
       {top - 1, 0, top - 1, 0, 0, 0, 0, 0, 0, "2026-01-01", "2026-01-01"},
       won(7),
       false,
       {top, 1, top - 1, 0, 7, 0, 7, 1, 1, "2026-01-01", "2026-12-21"}},
      {"points for stop at the top",
       {2, 2, 0, 0, top - 3, 0, 50, 2, 2, "2026-01-01", "2026-01-01"},
       won(50),
       false,
       {3, 3, 0, 0, top, 0, 50, 3, 3, "2026-01-01", "2026-12-21"}},
      {"points against stop at the top",
       {2, 0, 2, 0, 0, top, 0, 0, 0, "2026-01-01", "2026-01-01"},
       lost(9),
       false,
       {3, 0, 3, 0, 0, top, 0, 0, 0, "2026-01-01", "2026-12-21"}},
      {"unfinished games stop at the top",
       {0, 0, 0, top, 0, 0, 0, 0, 0, "2026-01-01", "2026-01-01"},
       won(0),
       true,
       {0, 0, 0, top, 0, 0, 0, 0, 0, "2026-01-01", "2026-12-21"}},
  };
  for (const Case& c : cases) {
    Record r;
    r.classic = c.before;
    ASSERT_EQ(parseRecord(formatRecord(r)).kind, ParsedRecord::Kind::Read) << c.what;
    if (c.cut) {
      countUnfinished(r, ComputerPlay::Classic, "2026-12-21");
    } else {
      countGame(r, ComputerPlay::Classic, c.game, "2026-12-21");
    }
    EXPECT_EQ(r.classic, c.after) << c.what;
    const ParsedRecord back = parseRecord(formatRecord(r));
    EXPECT_EQ(back.kind, ParsedRecord::Kind::Read) << c.what << ": " << back.problem;
  }
  // A number wider than its column of the table still stands apart from its neighbours.
  Record full;
  full.classic = cases[0].before;
  const std::string table = recordTable(full);
  EXPECT_NE(table.find("\nclassic 1000000000000 999999999995      5  100 %            10          20"
                       "          30\n"),
            std::string::npos)
      << table;
}

// The run tells the record each game as the board scored it.
class MemoryKeeper final : public RecordKeeper {
 public:
  void gameEnded(ComputerPlay computer, const HandResult& score) override {
    countGame(record, computer, score, "2026-12-21");
  }
  void gameCut(ComputerPlay computer) override { countUnfinished(record, computer, "2026-12-21"); }
  std::optional<Record> standing() override {
    if (!known) return std::nullopt;
    return record;
  }
  Record record;
  bool known = true;  // false: as a record that could not be had
};

// A record written before the easy computer came is read as it was, with no game against it; it
// is written back in the new form, which reads back the same.
TEST(Record, ARecordOfTheFirstFormIsReadWithNoGamesAgainstTheEasyComputer) {
  Record r;
  countGame(r, ComputerPlay::Strong, won(40), "2026-11-30");
  countGame(r, ComputerPlay::Classic, won(9), "2026-12-01");
  std::string text = formatRecord(r);
  text.replace(text.find("version 2"), 9, "version 1");
  text.erase(text.find("easy."));
  const ParsedRecord old = parseRecord(text);
  ASSERT_EQ(old.kind, ParsedRecord::Kind::Read) << old.problem;
  EXPECT_EQ(old.record, r);
  EXPECT_EQ(old.record.easy, SideRecord{});
  Record now = old.record;
  countGame(now, ComputerPlay::Easy, won(3), "2026-12-02");
  EXPECT_EQ(parseRecord(formatRecord(now)).record, now);
  EXPECT_NE(recordTable(now).find("\neasy           1      1"), std::string::npos)
      << recordTable(now);
}

TEST(Record, ARunsGamesAreCountedAsTheBoardScoredThem) {
  // One keeper lives through all twelve runs while each run starts a new GameState, so the tallies
  // have to be summed here to be comparable with the record.
  MemoryKeeper keeper;
  Tally sum;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    ScriptedBackend backend;
    backend.keepFrames(false);
    Console con(backend);
    GameState state;
    testing::Bot bot(backend, state, 3, 0.0, seed);
    bot.attach();
    Options options;
    options.seed = seed;
    options.computer = seed % 3 == 0 ? ComputerPlay::Strong : ComputerPlay::Classic;
    options.pace = 0;
    runProgram(con, state, options, &keeper);
    sum.playerWins += state.tally.playerWins;
    sum.computerWins += state.tally.computerWins;
    sum.playerTotal += state.tally.playerTotal;
    sum.computerTotal += state.tally.computerTotal;
  }
  const SideRecord& c = keeper.record.classic;
  const SideRecord& s = keeper.record.strong;
  // Twelve runs of three games each. The seed picks the computer, so both halves of the record
  // fill and only their sum matches the tallies.
  EXPECT_EQ(c.played + s.played, 36);
  EXPECT_EQ(c.won + s.won, sum.playerWins);
  EXPECT_EQ(c.lost + s.lost, sum.computerWins);
  EXPECT_EQ(c.pointsFor + s.pointsFor, sum.playerTotal);
  EXPECT_EQ(c.pointsAgainst + s.pointsAgainst, sum.computerTotal);
  EXPECT_EQ(s.played, 12);  // seeds 3, 6, 9 and 12 against the strong computer
  EXPECT_EQ(c.unfinished + s.unfinished, 0) << "every game was played to its end";
}

TEST(Record, AGameLeftOrCutIsCountedUnfinishedAndNothingElse) {
  struct Case {
    const char* what;
    std::vector<Input> keys;  // when the script runs out the run stops, as at a lost terminal
  };
  const Case cases[] = {{"Esc at the first turn", {key::kEscKey}},
                        {"the terminal lost at the first turn", {}},
                        {"the terminal lost after a draw", {key::kEnd}}};
  for (const Case& c : cases) {
    MemoryKeeper keeper;
    ScriptedBackend backend;
    Console con(backend);
    GameState state;
    for (const Input& k : c.keys) backend.press(k);
    Options options;
    options.seed = 5;
    options.fastStart = true;
    runProgram(con, state, options, &keeper);
    EXPECT_EQ(keeper.record.classic.unfinished, 1) << c.what;
    EXPECT_EQ(keeper.record.classic.played, 0) << c.what;
    EXPECT_EQ(keeper.record.classic.lastPlayed, "2026-12-21") << c.what;
  }
}

// A game is counted once it is scored: before "Play again?" is answered, so a terminal lost at
// the question loses nothing.
TEST(Record, AGameIsCountedBeforeThePlayAgainQuestion) {
  MemoryKeeper keeper;
  ScriptedBackend backend;
  Console con(backend);
  GameState state;
  testing::Bot bot(backend, state, 5, 0.0, 4);
  // Starts at -1 so that a question never reached shows up as -1, distinct from 0, a game not yet
  // counted.
  std::int64_t playedAtTheQuestion = -1;
  backend.whenIdle([&]() -> std::optional<Input> {
    // The handler looks at the screen first and leaves the other answers to the bot. Returning
    // nothing ends the input, and with it the run, at the first question.
    if (backend.shown().textAt(kRefusalRow, 1, 11) == "Play again?") {
      playedAtTheQuestion = keeper.record.classic.played;
      return std::nullopt;  // the terminal goes, as it were
    }
    return bot.nextKey();
  });
  Options options;
  options.seed = 8;
  options.pace = 0;
  runProgram(con, state, options, &keeper);
  EXPECT_EQ(playedAtTheQuestion, 1);
  EXPECT_EQ(keeper.record.classic.played, 1);
  // The run ends at the question with no game under way, so the game already scored must not be
  // counted a second time as cut.
  EXPECT_EQ(keeper.record.classic.unfinished, 0);
}

}  // namespace
}  // namespace telva

namespace telva {
namespace {

// The text game's last line carries the lifetime against its computer, as the terminal's run
// prints it, with its figures in the JSON; not without a game played to its end, nor without a
// record.
TEST(Record, TheTextGamesEndSaysTheLifetimeLineAsTheTerminalDoes) {
  struct Case {
    const char* what;
    int games;  // played to their end by the policy; 0: the input ends at the first question
    bool known;
    bool lifetime;
  };
  const Case cases[] = {{"three games", 3, true, true},
                        {"no game to its end", 0, true, false},
                        {"no record to be had", 3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryKeeper keeper;
    keeper.known = c.known;
    countGame(keeper.record, ComputerPlay::Classic, won(20), "2026-12-01");
    countGame(keeper.record, ComputerPlay::Classic, lost(20), "2026-12-01");
    testing::ScriptedLines lines(
        {}, c.games > 0 ? testing::firstCardPolicy(c.games) : testing::ScriptedLines::Policy{});
    Tally tally;
    runTextGame(lines, lines, testing::seededOptions(5), tally, 0, &keeper);
    ASSERT_EQ(lines.said.back().type, "end");
    const std::string& text = lines.said.back().text;
    const std::string& json = lines.said.back().json;
    const std::string lifetime = lifetimeLine(keeper.record, ComputerPlay::Classic);
    if (c.lifetime) {
      EXPECT_EQ(text, runSummary(tally) + " " + lifetime);
      EXPECT_EQ(keeper.record.classic.played, 5);
      EXPECT_NE(lifetime.find(" of 5 won ("), std::string::npos) << lifetime;
      EXPECT_NE(json.find("\"lifetime_played\":5,\"lifetime_won\":" +
                          std::to_string(keeper.record.classic.won) + ","),
                std::string::npos)
          << json;
    } else {
      EXPECT_EQ(text.find("Lifetime"), std::string::npos) << text;
      EXPECT_EQ(json.find("lifetime_"), std::string::npos) << json;
    }
  }
}

}  // namespace
}  // namespace telva
