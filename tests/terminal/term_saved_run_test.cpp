// The saved run's file: saved, loaded and removed through the state folder; damaged files, links
// and what is no file set aside with one line; the lock that gives a second TELVA a slot of its
// own; a full disk; and a save killed at each of its system calls, which leaves the run saved
// before or the new one, whole, every time.

#include "terminal/term_saved_run.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rules/deck.hpp"
#include "support/play_alike.hpp"
#include "support/temp_folder.hpp"

namespace telva::term {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kRunNoon = 1'766'318'400;  // 2025-12-21, about noon

// A run some moves into its first hand; `moves` more make a later save of it.
SavedRun runAfter(int moves) {
  SavedRun s;
  s.run.random.seed(7);
  dealGame(s.run.hand.table, s.run.random);
  s.run.hand = HandState(s.run.hand.table, Side::Player);
  s.run.tally.gameNumber = 1;
  s.began = "2025-12-21";
  std::uint64_t choices = 5;
  for (int i = 0; i < moves && !s.run.hand.over(); ++i)
    s.run.hand.apply(testing::someAction(s.run.hand, choices, 0.2));
  return s;
}

class SavedRunFileTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    folder_ = dir_ + "/state/telva";
  }
  std::vector<std::string> filesBeside() const { return namesIn(folder_); }
  std::string run() const { return folder_ + "/run"; }

  std::string folder_;
};

TEST(StateFolderPath, IsTheRecordsFolder) {
  EXPECT_EQ(stateFolderPath("/x/state", "/home/a"), "/x/state/telva");
  EXPECT_EQ(stateFolderPath(nullptr, "/home/a"), "/home/a/.local/state/telva");
  EXPECT_EQ(stateFolderPath("relative", nullptr), "");
}

TEST_F(SavedRunFileTest, ARunIsSavedLoadedAgainAndRemovedWhenItEnds) {
  const SavedRun saved = runAfter(20);
  {
    SavedRunFile file(folder_, [] { return kRunNoon; });
    ASSERT_TRUE(file.claim());
    EXPECT_EQ(file.slotName(), "run");
    EXPECT_FALSE(file.load()) << "nothing saved yet";
    ASSERT_TRUE(file.save(runAfter(3)));
    ASSERT_TRUE(file.save(saved));
    EXPECT_TRUE(file.problems().empty()) << file.problems().front();
  }
  EXPECT_EQ(contents(run()), formatSavedRun(saved));
  EXPECT_EQ(filesBeside(), (std::vector<std::string>{"run", "run.lock"}));
  EXPECT_EQ(fs::status(run()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);

  SavedRunFile again(folder_, [] { return kRunNoon; });
  ASSERT_TRUE(again.claim());
  const std::optional<SavedRun> loaded = again.load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(formatSavedRun(*loaded), formatSavedRun(saved));
  EXPECT_EQ(testing::playOnAlike(loaded->run.hand, saved.run.hand, 3), "");
  EXPECT_TRUE(again.remove());
  EXPECT_FALSE(fs::exists(fs::symlink_status(run())));
  EXPECT_FALSE(again.load());
  EXPECT_TRUE(again.problems().empty());
}

// Whatever stands at `run` that is not a saved run this TELVA can play: one line, set aside
// (a link itself, never what it points to), and none comes back; the next save is whole.
TEST_F(SavedRunFileTest, WhatCannotBeReadIsSetAsideWithOneLine) {
  const std::string good = formatSavedRun(runAfter(10));
  const std::string outside = dir_ + "/outside";
  SavedRun twice = runAfter(10);
  HandCards& h = twice.run.hand.table.player;
  h.cards[++h.count] = twice.run.hand.table.computer.cards[1];
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"an empty file", [&](const std::string& p) { write(p, ""); }, "(it is empty)"},
      {"half a run", [&](const std::string& p) { write(p, good.substr(0, good.size() / 2)); },
       "cut short"},
      {"a byte changed",
       [&](const std::string& p) {
         std::string t = good;
         t[t.size() / 2] ^= 1;
         write(p, t);
       },
       "checksum does not match"},
      {"a later version",
       [&](const std::string& p) {
         write(p, good.substr(0, good.find('\n') + 1) + "version 2\nnew things\n");
       },
       "written by a later TELVA, its version 2"},
      {"109 cards", [&](const std::string& p) { write(p, formatSavedRun(twice)); },
       "do not add up"},
      {"far too large",
       [&](const std::string& p) {
         write(p, "x");
         fs::resize_file(p, 100 << 20);
       },
       "far too large"},
      {"a FIFO", [&](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a plain file"},
      {"a folder", [&](const std::string& p) { fs::create_directories(p + "/inside"); },
       "not a plain file"},
      {"a link to a file",
       [&](const std::string& p) {
         write(outside, good);
         fs::create_symlink(outside, p);
       },
       "a link, which the game does not follow"},
      {"a link to nothing", [&](const std::string& p) { fs::create_symlink(outside, p); },
       "a link, which the game does not follow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(folder_);
    c.make(run());
    const bool linked = fs::is_symlink(fs::symlink_status(run()));
    const pid_t child = ::fork();  // a FIFO waited on ends the child, and the test fails
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(10);
      SavedRunFile file(folder_, [] { return kRunNoon; });
      const bool told = file.claim() && !file.load() && file.problems().size() == 1 &&
                        file.problems()[0].find(c.said) != std::string::npos &&
                        file.problems()[0].find("it is kept as " + run() + ".bad-") !=
                            std::string::npos &&
                        file.problems()[0].find("a new run starts") != std::string::npos;
      if (!told) {
        for (const std::string& p : file.problems()) std::cerr << p << "\n";
        ::_exit(1);
      }
      ::_exit(file.save(runAfter(12)) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(contents(run()), formatSavedRun(runAfter(12)));
    int aside = 0;
    for (const std::string& name : filesBeside()) {
      if (name.rfind("run.bad-", 0) != 0) continue;
      ++aside;
      if (linked) {
        EXPECT_EQ(fs::read_symlink(folder_ + "/" + name), outside);
      }
    }
    EXPECT_EQ(aside, 1);
    if (std::string(c.what) == "a link to a file") {
      EXPECT_EQ(contents(outside), good);
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "made through the link";
    }
  }
}

// Links where the lock or the temporary file go: never followed, nothing made through them.
TEST_F(SavedRunFileTest, LinksAtTheLockAndTheTemporaryFileAreNeverFollowed) {
  const std::string target = dir_ + "/outside";
  write(target, "keep\n");
  fs::create_directories(folder_);
  fs::create_symlink(target, folder_ + "/run.lock");
  SavedRunFile file(folder_, [] { return kRunNoon; });
  ASSERT_TRUE(file.claim());
  ASSERT_EQ(file.problems().size(), 1u);
  EXPECT_NE(file.problems()[0].find("lock " + folder_ + "/run.lock was a link"),
            std::string::npos)
      << file.problems()[0];
  fs::create_symlink(dir_ + "/nothing", folder_ + "/run.tmp." + std::to_string(::getpid()));
  ASSERT_TRUE(file.save(runAfter(4)));
  EXPECT_EQ(contents(target), "keep\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ + "/nothing")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run())));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_ + "/run.lock")));
  EXPECT_EQ(file.problems().size(), 1u);
}

TEST_F(SavedRunFileTest, AFolderThatIsALinkOrCannotBeMadeSavesNothingWithOneLine) {
  fs::create_directories(dir_ + "/elsewhere");
  fs::create_directories(fs::path(folder_).parent_path());
  fs::create_symlink(dir_ + "/elsewhere", folder_);
  SavedRunFile linked(folder_);
  EXPECT_FALSE(linked.claim());
  ASSERT_EQ(linked.problems().size(), 1u);
  EXPECT_EQ(linked.problems()[0], "telva: the folder " + folder_ +
                                      " is a link, which the game does not follow, so the run "
                                      "is not saved");
  EXPECT_FALSE(linked.save(runAfter(1)));
  EXPECT_TRUE(fs::is_empty(dir_ + "/elsewhere"));

  SavedRunFile nowhere("");
  EXPECT_FALSE(nowhere.claim());
  EXPECT_EQ(nowhere.problems().size(), 1u);
}

// A second TELVA while the first plays: told in one line, it keeps its run in a slot of its own
// and the first one's run is left as it is; once the first has gone, the run is anyone's again.
TEST_F(SavedRunFileTest, ASecondTelvaTakesASlotOfItsOwn) {
  const SavedRun first = runAfter(8);
  // The second is forked before the first claims the run: it shares no lock with it, as another
  // TELVA started from a shell would not.
  int go[2], ready[2], done[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t second = ::fork();
  ASSERT_GE(second, 0);
  if (second == 0) {
    char wait;
    if (::read(go[0], &wait, 1) != 1) ::_exit(1);
    SavedRunFile file(folder_);
    const bool ok = file.claim() && file.slotName() == "run.2" && !file.load() &&
                    file.save(runAfter(30)) && file.problems().size() == 1 &&
                    file.problems()[0] == "telva: another TELVA is playing the saved run in " +
                                              folder_ + "/run; this one keeps its run in " +
                                              folder_ + "/run.2";
    const char c = ok ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    if (::read(done[0], &wait, 1) != 1) ::_exit(1);  // holds its slot until told
    ::_exit(0);
  }
  auto playing = std::make_unique<SavedRunFile>(folder_);
  ASSERT_TRUE(playing->claim());
  ASSERT_TRUE(playing->save(first));
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  EXPECT_EQ(contents(run()), formatSavedRun(first));
  EXPECT_EQ(contents(run() + ".2"), formatSavedRun(runAfter(30)));

  // A third, with both slots held, and the first one let go: it takes the run itself.
  playing.reset();
  {
    SavedRunFile third(folder_);
    ASSERT_TRUE(third.claim());
    EXPECT_EQ(third.slotName(), "run");
    ASSERT_TRUE(third.load());
    EXPECT_TRUE(third.problems().empty());
  }
  ASSERT_EQ(::write(done[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {go[0], go[1], ready[0], ready[1], done[0], done[1]}) ::close(fd);

  // Every slot held: the run is not saved, and says so once.
  std::vector<std::unique_ptr<SavedRunFile>> all;
  for (int i = 0; i < SavedRunFile::kSlots; ++i) {
    all.push_back(std::make_unique<SavedRunFile>(folder_));
    ASSERT_TRUE(all.back()->claim()) << "slot " << i + 1;
  }
  SavedRunFile late(folder_);
  EXPECT_FALSE(late.claim());
  EXPECT_FALSE(late.save(first));
  ASSERT_EQ(late.problems().size(), 1u);
  EXPECT_NE(late.problems()[0].find("every saved run"), std::string::npos);
}

// A full disk, as a file-size limit makes one: the save fails with one line, said once however
// often it is tried, and the run saved before stays whole.
TEST_F(SavedRunFileTest, AFullDiskKeepsTheRunSavedBefore) {
  SavedRunFile file(folder_);
  ASSERT_TRUE(file.claim());
  ASSERT_TRUE(file.save(runAfter(5)));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{100, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &full);
    const bool refused = !file.save(runAfter(9)) && !file.save(runAfter(10));
    ::_exit(refused && file.problems().size() == 1 &&
                    file.problems()[0].find("the one saved before is kept") != std::string::npos
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(contents(run()), formatSavedRun(runAfter(5)));
  EXPECT_EQ(filesBeside(), (std::vector<std::string>{"run", "run.lock"}));
}

// ---- A save killed at each of its system calls --------------------------------------------------

// A child that stops itself for its parent to trace, then saves `next` and ends.
pid_t tracedSaver(SavedRunFile& file, const SavedRun& next) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
  ::raise(SIGSTOP);
  ::_exit(file.save(next) ? 0 : 1);
}

// Runs the traced child on to its `stops`-th stop at a system call's entry or exit (all of
// them for -1); the stops it made, and whether it ended of itself.
int runTo(pid_t child, int stops, bool& ended) {
  int status = 0;
  ::waitpid(child, &status, WUNTRACED);  // its own SIGSTOP
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int made = 0;
  ended = false;
  while (stops < 0 || made < stops) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0) break;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      ended = true;
      break;
    }
    ++made;
  }
  return made;
}

TEST_F(SavedRunFileTest, ASaveKilledAtEachSystemCallLeavesTheRunBeforeOrTheNextWhole) {
  SavedRunFile file(folder_);
  ASSERT_TRUE(file.claim());
  const SavedRun before = runAfter(6);
  const SavedRun next = runAfter(7);
  ASSERT_NE(formatSavedRun(before), formatSavedRun(next));
  ASSERT_TRUE(file.save(before));

  // The whole save once, to count its stops.
  bool ended = false;
  pid_t child = tracedSaver(file, next);
  ASSERT_GT(child, 0);
  const int stops = runTo(child, -1, ended);
  int status = 0;
  if (stops == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    GTEST_SKIP() << "this system lets no process trace another";
  }
  ASSERT_TRUE(ended);
  ASSERT_EQ(contents(run()), formatSavedRun(next));

  int sawBefore = 0, sawNext = 0, leftBehind = 0;
  for (int kill = 0; kill <= stops; ++kill) {
    ASSERT_TRUE(file.save(before));
    child = tracedSaver(file, next);
    ASSERT_GT(child, 0);
    runTo(child, kill, ended);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    const ParsedSavedRun now = parseSavedRun(contents(run()));
    ASSERT_EQ(now.kind, ParsedSavedRun::Kind::Read) << "killed at stop " << kill << ": " << now.problem;
    const std::string text = formatSavedRun(now.saved);
    ASSERT_TRUE(text == formatSavedRun(before) || text == formatSavedRun(next)) << "stop " << kill;
    (text == formatSavedRun(before) ? sawBefore : sawNext) += 1;
    leftBehind += filesBeside().size() > 2;
    // What a killed save leaves beside the run goes when the slot is next claimed.
    for (const std::string& name : filesBeside())
      if (name.rfind("run.tmp.", 0) == 0) fs::remove(folder_ + "/" + name);
  }
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawNext, 0);
  EXPECT_GT(leftBehind, 0) << "no kill came between the temporary file and the rename";
  std::cout << "[ kills    ] a save of " << stops / 2 << " system calls killed at each of its "
            << stops + 1 << " stops: the run before " << sawBefore << " times, the next "
            << sawNext << " times, a temporary file left " << leftBehind << " times\n";
}

// A temporary file a killed save left is cleared by the next TELVA to claim the slot.
TEST_F(SavedRunFileTest, AKilledSavesTemporaryFileGoesWithTheNextClaim) {
  write(run() + ".tmp.99999", "half a run");
  write(run() + ".2.tmp.99999", "another slot's");
  SavedRunFile file(folder_);
  ASSERT_TRUE(file.claim());
  EXPECT_EQ(filesBeside(), (std::vector<std::string>{"run.2.tmp.99999", "run.lock"}));
}

}  // namespace
}  // namespace telva::term
