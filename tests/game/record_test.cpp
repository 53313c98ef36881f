// The lifetime record: what a game changes in it, its text form read back, the texts that are not
// a record, and a run's games told to it as the board scored them.

#include "game/record.hpp"

#include <gtest/gtest.h>

#include "game/run.hpp"
#include "screen/layout.hpp"
#include "support/bot.hpp"

namespace telva {
namespace {

HandScore won(int points) {
  return {Side::Player, points};
}
HandScore lost(int points) {
  return {Side::Computer, points};
}

TEST(Record, GamesAddUpWithStreaksAndTheBestHand) {
  Record r;
  countGame(r, ComputerPlay::Classic, won(30), "2026-12-01");
  countGame(r, ComputerPlay::Classic, won(12), "2026-12-01");
  countGame(r, ComputerPlay::Classic, lost(40), "2026-12-02");
  countGame(r, ComputerPlay::Classic, won(5), "2026-12-03");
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
  EXPECT_EQ(lifetimeLine(r, ComputerPlay::Classic), "Lifetime against classic: 3 of 5 won (60 %).");
  EXPECT_EQ(lifetimeLine(r, ComputerPlay::Strong), "Lifetime against strong: 0 of 1 won (0 %).");
  EXPECT_EQ(lifetimeLine(Record{}, ComputerPlay::Strong), "");
}

TEST(Record, ItsTextIsReadBackAsItWasAndAPersonCanReadIt) {
  Record r;
  countGame(r, ComputerPlay::Strong, won(118), "2026-11-30");
  countUnfinished(r, ComputerPlay::Classic, "2026-12-21");
  const std::string text = formatRecord(r);
  EXPECT_NE(text.find("\nversion 1\n"), std::string::npos);
  EXPECT_NE(text.find("\nstrong.best_hand 118\n"), std::string::npos);
  EXPECT_NE(text.find("\nclassic.first_played 2026-12-21\n"), std::string::npos);
  EXPECT_NE(text.find("\nclassic.played 0\n"), std::string::npos);
  const ParsedRecord back = parseRecord(text);
  ASSERT_EQ(back.kind, ParsedRecord::Kind::Read) << back.problem;
  EXPECT_EQ(back.record, r);
  EXPECT_EQ(parseRecord(formatRecord(Record{})).record, Record{});

  const std::string table = recordTable(r);
  EXPECT_NE(table.find("strong         1      1      0  100 %           118        0         118"),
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
      {replaced("version 1", "version x"), "its version is not a number"},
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
  const ParsedRecord later = parseRecord("# a later TELVA\nversion 2\nclassic.elo 1500\n");
  EXPECT_EQ(later.kind, ParsedRecord::Kind::Later);
  EXPECT_EQ(later.problem, "2");
}

// Counts that reach the largest the reader takes stop there, so that every record written is
// read back; won and lost still add up to the games played.
TEST(Record, CountsStopAtTheLargestTheReaderTakes) {
  constexpr std::int64_t top = kLargestCount;
  struct Case {
    const char* what;
    SideRecord before;
    HandScore game;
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
  EXPECT_NE(table.find("\nclassic 1000000000000 999999999995      5  100 %            10       20  "
                       "        30\n"),
            std::string::npos)
      << table;
}

// The run tells the record each game as the board scored it.
class MemoryKeeper final : public RecordKeeper {
 public:
  void gameEnded(ComputerPlay computer, const HandScore& score) override {
    countGame(record, computer, score, "2026-12-21");
  }
  void gameCut(ComputerPlay computer) override { countUnfinished(record, computer, "2026-12-21"); }
  Record record;
};

TEST(Record, ARunsGamesAreCountedAsTheBoardScoredThem) {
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
  std::int64_t playedAtTheQuestion = -1;
  backend.whenIdle([&]() -> std::optional<Input> {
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
  EXPECT_EQ(keeper.record.classic.unfinished, 0);
}

}  // namespace
}  // namespace telva
