// The lifetime record's file: where it lives, each change written whole or not at all, damaged
// and later records, folders and disks that refuse it, the lock that lets two games count; and
// writers killed at random moments, and games finishing at the same moment, many times over.

#include "terminal/term_stats_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "support/hand_results.hpp"
#include "support/temp_folder.hpp"

namespace telva::term {
namespace {

namespace fs = std::filesystem;
using telva::testing::lost;
using telva::testing::won;

constexpr std::time_t kNoon = 1'766'318'400;  // 2025-12-21, about noon

class StatsFileTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    path_ = dir_ + "/state/telva/stats";
  }
  std::vector<std::string> filesBeside() const {
    return namesIn(fs::path(path_).parent_path().string());
  }
  // One more finished game in the record.
  static void oneGame(Record& r) { countGame(r, ComputerPlay::Classic, won(7), "2026-12-21"); }

  std::string path_;
};

TEST(StatsPath, FollowsTheStateFolderOfTheStandardElseHome) {
  EXPECT_EQ(statsPath("/x/state", "/home/a"), "/x/state/telva/stats");
  EXPECT_EQ(statsPath(nullptr, "/home/a"), "/home/a/.local/state/telva/stats");
  EXPECT_EQ(statsPath("", "/home/a"), "/home/a/.local/state/telva/stats");
  EXPECT_EQ(statsPath("relative/state", "/home/a"), "/home/a/.local/state/telva/stats");
  EXPECT_EQ(statsPath(nullptr, nullptr), "");
  EXPECT_EQ(statsPath(nullptr, "not/absolute"), "");
}

TEST_F(StatsFileTest, ChangesAreKeptFromOneRunToTheNextAndNothingIsLeftBeside) {
  StatsFile file(path_);
  for (int i = 0; i < 3; ++i) {
    const StatsResult r = file.update(oneGame, kNoon);
    ASSERT_TRUE(r.record.has_value());
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_EQ(r.record->classic.played, i + 1);
  }
  const StatsResult read = file.read();
  ASSERT_TRUE(read.record.has_value());
  EXPECT_EQ(read.record->classic.pointsFor, 21);
  EXPECT_EQ(contents(path_), formatRecord(*read.record));
  EXPECT_EQ(filesBeside(), (std::vector<std::string>{"stats", "stats.lock"}));
  EXPECT_EQ(fs::status(fs::path(path_).parent_path()).permissions() & fs::perms::all,
            fs::perms::owner_all);
}

TEST_F(StatsFileTest, ADamagedRecordIsMovedAsideAndANewOneStarts) {
  const std::string junk = "version 1\nclassic.played banana\n";
  write(path_, junk);
  const StatsResult r = StatsFile(path_).update(oneGame, kNoon);
  ASSERT_TRUE(r.record.has_value());
  EXPECT_EQ(r.record->classic.played, 1);
  ASSERT_EQ(r.problems.size(), 1u);
  const std::string aside = path_ + ".bad-" + [] {
    std::tm t{};
    const std::time_t noon = kNoon;
    ::localtime_r(&noon, &t);
    char s[32];
    std::strftime(s, sizeof s, "%Y%m%d-%H%M%S", &t);
    return std::string(s);
  }();
  EXPECT_EQ(r.problems[0], "telva: the record " + path_ +
                               " could not be read (line 2 has no count); it is kept as " + aside +
                               " and a new record starts");
  EXPECT_EQ(contents(aside), junk);
  // A second damaged file in the same second gets a name of its own.
  write(path_, "\x01\x02");
  const StatsResult again = StatsFile(path_).update(oneGame, kNoon);
  EXPECT_EQ(contents(aside), junk);
  EXPECT_EQ(contents(aside + "-2"), "\x01\x02");
  EXPECT_EQ(again.record->classic.played, 1);
}

TEST_F(StatsFileTest, AHugeFileIsNotReadWholeAndIsMovedAside) {
  fs::create_directories(fs::path(path_).parent_path());
  std::ofstream(path_) << "x";
  fs::resize_file(path_, 100 << 20);  // 100 MB, sparse: quick to make on any disk
  const StatsResult r = StatsFile(path_).update(oneGame, kNoon);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("(it is far too large)"), std::string::npos) << r.problems[0];
  EXPECT_EQ(r.record->classic.played, 1);
}

// Nothing in the state folder is followed through a link: a link where the record, its lock or
// its temporary file should be is moved aside itself, with one line, and what it points to stays
// byte for byte as it was, with nothing made beside it.
TEST_F(StatsFileTest, ALinkInTheFolderIsSetAsideAndItsTargetIsNeverTouched) {
  const std::string outside = dir_ + "/outside";
  const std::string precious = "export PATH=/usr/bin\n";
  struct Case {
    const char* name;       // what the link stands for
    bool targetExists;      // a link to a file, or to nothing (which O_CREAT would make)
    const char* saidPart;   // what the one line says
  };
  const Case cases[] = {
      {"stats", true, "could not read the record"},
      {"stats", false, "could not read the record"},
      {"stats.lock", true, "lock"},
      {"stats.lock", false, "lock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.targetExists ? " to a file" : " to nothing"));
    fs::remove_all(dir_ + "/state");
    fs::remove_all(outside);
    fs::create_directories(outside);
    const std::string target = outside + "/bashrc";
    if (c.targetExists) write(target, precious);
    const std::string folder = fs::path(path_).parent_path().string();
    fs::create_directories(folder);
    fs::create_symlink(target, folder + "/" + c.name);

    const StatsResult r = StatsFile(path_).update(oneGame, kNoon);
    ASSERT_TRUE(r.record.has_value());
    EXPECT_EQ(r.record->classic.played, 1);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("a link, which the game does not follow"), std::string::npos)
        << r.problems[0];
    EXPECT_NE(r.problems[0].find(".bad-"), std::string::npos) << r.problems[0];
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(outside))
      beside.push_back(e.path().filename().string());
    if (c.targetExists) {
      EXPECT_EQ(contents(target), precious);
      EXPECT_EQ(beside, std::vector<std::string>{"bashrc"});
    } else {
      EXPECT_TRUE(beside.empty()) << "made " << beside.front();
    }
    // The link itself is what was moved; the record and its lock are real files of the folder.
    int links = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (!fs::is_symlink(e.symlink_status())) continue;
      ++links;
      EXPECT_EQ(e.path().filename().string().rfind(std::string(c.name) + ".bad-", 0), 0u);
      EXPECT_EQ(fs::read_symlink(e.path()), target);
    }
    EXPECT_EQ(links, 1);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path_)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "/stats.lock")));
  }
}

// A link put where a writer's temporary file will be: the writer makes its own and leaves the
// link's target alone; reading through --stats says so and changes nothing.
TEST_F(StatsFileTest, ALinkAtTheTemporaryNameOrReadAloneIsNeverFollowed) {
  const std::string target = dir_ + "/outside";
  write(target, "keep\n");
  ASSERT_TRUE(StatsFile(path_).update(oneGame, kNoon).record);
  const std::string temp = path_ + ".tmp." + std::to_string(::getpid());
  fs::create_symlink(target, temp);
  const StatsResult r = StatsFile(path_).update(oneGame, kNoon);
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->classic.played, 2);
  EXPECT_EQ(contents(target), "keep\n");
  EXPECT_EQ(filesBeside(), (std::vector<std::string>{"stats", "stats.lock"}));

  fs::remove(path_);
  fs::create_symlink(target, path_);
  const StatsResult shown = StatsFile(path_).read();
  EXPECT_FALSE(shown.record);
  ASSERT_EQ(shown.problems.size(), 1u);
  EXPECT_NE(shown.problems[0].find("a link, which the game does not follow"), std::string::npos)
      << shown.problems[0];
  EXPECT_TRUE(fs::is_symlink(path_)) << "a reading alone moves nothing";
}

// The folder itself: made private, never a link, never another user's.
TEST_F(StatsFileTest, TheFolderIsPrivateTheOwnersOwnAndNoLink) {
  const fs::path folder = fs::path(path_).parent_path();
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                              fs::perms::others_exec);
  ASSERT_TRUE(StatsFile(path_).update(oneGame, kNoon).record);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

  const fs::path elsewhere = fs::path(dir_) / "elsewhere";
  fs::create_directories(elsewhere);
  fs::rename(folder, elsewhere / "telva");
  fs::create_symlink(elsewhere / "telva", folder);
  const StatsResult linked = StatsFile(path_).update(oneGame, kNoon);
  EXPECT_FALSE(linked.record);
  ASSERT_EQ(linked.problems.size(), 1u);
  EXPECT_EQ(linked.problems[0], "telva: the folder " + folder.string() +
                                    " is a link, which the game does not follow, so the record "
                                    "is not kept");
  EXPECT_EQ(parseRecord(contents((elsewhere / "telva" / "stats").string())).record.classic.played,
            1);

  if (::geteuid() != 0) GTEST_SKIP() << "another user's folder needs root to make";
  fs::remove(folder);
  fs::rename(elsewhere / "telva", folder);
  ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
  const StatsResult foreign = StatsFile(path_).update(oneGame, kNoon);
  EXPECT_FALSE(foreign.record);
  ASSERT_EQ(foreign.problems.size(), 1u);
  EXPECT_EQ(foreign.problems[0], "telva: the folder " + folder.string() +
                                     " belongs to another user, so the record is not kept");
  EXPECT_FALSE(StatsFile(path_).read().record);
  EXPECT_EQ(parseRecord(contents(path_)).record.classic.played, 1) << "left as it was";
}

// A FIFO where the record should be is said and never waited on.
TEST_F(StatsFileTest, WhatIsNoFileIsNotWaitedOn) {
  fs::create_directories(fs::path(path_).parent_path());
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);  // a wait on the FIFO ends the child, and the test fails
    const StatsResult r = StatsFile(path_).update(oneGame, kNoon);
    const StatsResult shown = StatsFile(path_).read();
    const bool said = r.problems.size() == 1 && !r.record &&
                      r.problems[0].find("not a plain file") != std::string::npos && !shown.record;
    ::_exit(said ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST_F(StatsFileTest, ALaterVersionsRecordIsLeftAsItIs) {
  const std::string later = "version 3\nclassic.rating 1500\n";
  write(path_, later);
  FileRecordKeeper keeper(StatsFile(path_), [] { return kNoon; });
  keeper.gameEnded(ComputerPlay::Classic, won(9));
  keeper.gameEnded(ComputerPlay::Classic, won(9));
  keeper.finish();
  EXPECT_EQ(contents(path_), later);
  ASSERT_EQ(keeper.problems().size(), 1u) << "said once";
  EXPECT_NE(keeper.problems()[0].find("written by a later TELVA (its version 3)"),
            std::string::npos);
  EXPECT_FALSE(keeper.record().has_value());
}

TEST_F(StatsFileTest, AFolderThatCannotBeMadeGivesOneLineAndNoRecord) {
  write(dir_ + "/state", "a file where the folder should be");
  FileRecordKeeper keeper(StatsFile(path_), [] { return kNoon; });
  keeper.gameEnded(ComputerPlay::Strong, lost(3));
  keeper.gameCut(ComputerPlay::Strong);
  keeper.finish();
  ASSERT_EQ(keeper.problems().size(), 1u);
  EXPECT_EQ(keeper.problems()[0].rfind(
                "telva: could not make the folder " + dir_ + "/state/telva: ", 0),
            0u)
      << keeper.problems()[0];
}

// A full disk, as a file-size limit makes one: the write fails, the record held before stays,
// and the game waits to be written with the next one.
TEST_F(StatsFileTest, AFullDiskLosesNothingAlreadyKept) {
  StatsFile file(path_);
  ASSERT_TRUE(file.update(oneGame, kNoon).record);
  const std::string before = contents(path_);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{0, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &full);
    const StatsResult r = file.update(oneGame, kNoon);
    const bool told = r.problems.size() == 1 && r.unwritten &&
                      r.problems[0].find("could not write the record") != std::string::npos &&
                      r.problems[0].find("what it held before is kept") != std::string::npos;
    if (!told || !r.record || r.record->classic.played != 1) ::_exit(1);
    if (!(contents(path_) == before)) ::_exit(2);
    // A game the full disk refused is written with the next, once there is room again.
    FileRecordKeeper keeper(file, [] { return kNoon; });
    keeper.gameEnded(ComputerPlay::Classic, won(2));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    keeper.gameEnded(ComputerPlay::Classic, won(3));
    keeper.finish();
    ::_exit(keeper.problems().size() == 1 && keeper.record() && keeper.record()->classic.played == 3
                ? 0
                : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(parseRecord(contents(path_)).record.classic.played, 3);
  EXPECT_EQ(filesBeside(), (std::vector<std::string>{"stats", "stats.lock"}));
}

TEST_F(StatsFileTest, ABusyLockKeepsTheGameForTheNextTryAndSaysSoWhenItNeverFrees) {
  StatsFile file(path_, 0.05);
  ASSERT_TRUE(file.update(oneGame, kNoon).record);
  const int held = ::open((fs::path(path_).parent_path() / "stats.lock").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // another TELVA, as it were
  FileRecordKeeper keeper(file, [] { return kNoon; });
  keeper.gameEnded(ComputerPlay::Classic, won(5));
  EXPECT_EQ(StatsFile(path_).read().record->classic.played, 1) << "nothing written yet";
  ::flock(held, LOCK_UN);
  keeper.gameEnded(ComputerPlay::Classic, lost(6));
  EXPECT_EQ(StatsFile(path_).read().record->classic.played, 3) << "both games counted";
  EXPECT_TRUE(keeper.problems().empty());

  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  keeper.gameCut(ComputerPlay::Classic);
  keeper.finish();
  ::close(held);
  ASSERT_EQ(keeper.problems().size(), 1u);
  EXPECT_NE(keeper.problems()[0].find("in use by another TELVA too long; 1 game of this run"),
            std::string::npos)
      << keeper.problems()[0];
  EXPECT_EQ(StatsFile(path_).read().record->classic.unfinished, 0);
}

// A writer killed at any moment leaves the old record or the new one, whole, and the next writer
// clears what it left beside it.
TEST_F(StatsFileTest, WritersKilledAtRandomMomentsLeaveTheOldRecordOrTheNewOne) {
  StatsFile file(path_);
  ASSERT_TRUE(file.update(oneGame, kNoon).record);
  std::mt19937 random(20261221);
  constexpr int kKills = 300;
  std::int64_t last = 1;
  int changed = 0, midWrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      const char go = 1;
      if (::write(ready[1], &go, 1) != 1) ::_exit(1);
      for (;;) file.update(oneGame, kNoon);
    }
    ::close(ready[1]);
    char got;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);  // the writer is at its loop
    ::close(ready[0]);
    const timespec wait{0, static_cast<long>(random() % 2'000'000)};
    ::nanosleep(&wait, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const ParsedRecord now = parseRecord(contents(path_));
    ASSERT_EQ(now.kind, ParsedRecord::Kind::Read) << "after kill " << kill << ": " << now.problem;
    ASSERT_GE(now.record.classic.played, last) << "after kill " << kill;
    changed += now.record.classic.played > last;
    last = now.record.classic.played;
    // Its temporary file still beside the record: the kill came in the middle of a write.
    midWrite += filesBeside().size() > 2;
  }
  EXPECT_GT(midWrite, 0) << "no kill came while a new record was being written";
  // Whatever the last kill left beside the record goes with the next write.
  ASSERT_TRUE(file.update(oneGame, kNoon).record);
  EXPECT_EQ(filesBeside(), (std::vector<std::string>{"stats", "stats.lock"}));
  std::cout << "[ kills    ] " << kKills << " writers killed (" << midWrite
            << " in the middle of a write, " << changed
            << " after writes that finished): the record read whole every time, " << last + 1
            << " games\n";
}

// Games finishing at the same moment in several processes: every one is counted.
TEST_F(StatsFileTest, GamesFinishingAtOnceAreAllCounted) {
  constexpr int kRounds = 25, kWriters = 3, kGames = 10;
  // A slow disk under a loaded machine may keep the lock a while: the count is what is tested
  // here, not the game's patience, so each writer waits longer than a game would.
  StatsFile file(path_, 10.0);
  for (int round = 0; round < kRounds; ++round) {
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(go[1]);
        char c;
        while (::read(go[0], &c, 1) < 0) {
        }
        FileRecordKeeper keeper(file, [] { return kNoon; });
        for (int g = 0; g < kGames; ++g) keeper.gameEnded(ComputerPlay::Strong, won(1));
        keeper.finish();
        ::_exit(keeper.problems().empty() ? 0 : 1);
      }
      writers.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);  // all start at once
    for (const pid_t w : writers) {
      int status = 0;
      ASSERT_EQ(::waitpid(w, &status, 0), w);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  const StatsResult r = file.read();
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->strong.played, kRounds * kWriters * kGames);
  EXPECT_EQ(r.record->strong.pointsFor, kRounds * kWriters * kGames);
  std::cout << "[ races    ] " << kRounds << " rounds of " << kWriters << " games finishing "
            << kGames << " times at once: all " << r.record->strong.played << " counted\n";
}

}  // namespace
}  // namespace telva::term
