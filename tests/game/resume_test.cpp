// A run cut at any moment (a hang-up, a kill) and started again: it is taken up at the question it
// was cut at, with the same cards, totals and settings, and plays on as the run that was never
// cut, key for key and screen for screen, with either computer; the record counts each game once.
// The player's own endings end the run, and a run that cannot be taken up is set aside.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/run.hpp"
#include "game/saved_run.hpp"
#include "game/text_run.hpp"
#include "support/bot.hpp"
#include "support/game_fixture.hpp"
#include "support/memory_run_store.hpp"
#include "support/text_lines.hpp"

namespace telva {
namespace {

using testing::MemoryRunStore;

// The games a record was told of.
struct GamesTold final : RecordKeeper {
  void gameEnded(ComputerPlay, const HandResult&) override { ++ended; }
  void gameCut(ComputerPlay) override { ++cut; }
  int ended = 0;
  int cut = 0;
};

// What a player saw each time a key was taken: the screen's rows.
using Seen = std::vector<std::string>;

Seen screenRows(const Screen& s) {
  Seen rows;
  for (int r = 1; r <= kScreenRows; ++r) rows.push_back(s.rowText(r));
  return rows;
}

// One board run on the scripted console, with a store.
struct KeptBoardRun {
  ScriptedBackend backend;
  Console con{backend};
  GameState state;
  GamesTold record;
  std::vector<Input> keys;       // every key taken
  std::vector<Seen> seen;        // the screen as each was taken
  std::vector<std::size_t> savedAt;  // the keys taken when each save was made
  std::vector<std::size_t> atQuestion;  // the saves as a question begins (not at a toggle)
  std::size_t firstPlayAgain = 0;       // the first save at "Play again?"

  explicit KeptBoardRun(MemoryRunStore& store) {
    backend.keepFrames(false);
    backend.onInputTaken([this](const Input& k) {
      keys.push_back(k);
      seen.push_back(screenRows(backend.shown()));
    });
    store.onSave = [this](const std::string& text) {
      if (firstPlayAgain == 0 && text.find("\nstage play-again\n") != std::string::npos)
        firstPlayAgain = savedAt.size();
      // A save after C or S is one of the question under way, its card cursor where the player
      // left it: taken up there, the cursor starts again on the first card.
      const std::optional<Key> last = keys.empty() ? std::nullopt : keyOf(keys.back());
      const bool toggled = last && !last->extended && std::strchr("CcSs", last->ch) != nullptr;
      if (!toggled) atQuestion.push_back(savedAt.size());
      savedAt.push_back(keys.size());
    };
  }
};

Options options(ComputerPlay computer, std::uint64_t seed) {
  Options o = testing::seededOptions(seed, computer);
  o.pace = 1;
  return o;
}

TEST(Resume, ARunCutAtAnyDecisionPlaysOnAsTheRunNeverCut) {
  for (const ComputerPlay computer : {ComputerPlay::Classic, ComputerPlay::Strong}) {
    SCOPED_TRACE(std::string(computerName(computer)));
    // The whole run, never cut: the bot plays three games, stray keys and toggles among them.
    MemoryRunStore wholeStore;
    KeptBoardRun whole(wholeStore);
    testing::Bot bot(whole.backend, whole.state, 3, 0.15, 21);
    bot.attach();
    runProgram(whole.con, whole.state, options(computer, 21), &whole.record, &wholeStore);
    ASSERT_EQ(whole.state.tally.playerWins + whole.state.tally.computerWins, 3);
    ASSERT_GT(whole.savedAt.size(), 20u);
    ASSERT_GT(whole.firstPlayAgain, 0u);
    EXPECT_FALSE(wholeStore.kept) << "the run ended with its last no: nothing kept";

    // Saves at random, the first at "Play again?" and the last among them.
    std::vector<std::size_t> saves;
    std::mt19937 random(5);
    for (int trial = 0; trial < 6; ++trial)
      saves.push_back(whole.atQuestion[random() % whole.atQuestion.size()]);
    saves.push_back(whole.firstPlayAgain);
    saves.push_back(whole.atQuestion.back());
    ASSERT_LT(whole.atQuestion.size(), whole.savedAt.size()) << "no toggle was kept";
    for (const std::size_t save : saves) {
      const std::size_t from = whole.savedAt[save];
      const std::size_t next =
          save + 1 < whole.savedAt.size() ? whole.savedAt[save + 1] : whole.keys.size();
      // Cut somewhere in the decision that save began, before its next save.
      const std::size_t cutAt = from + random() % std::max<std::size_t>(1, next - from);
      SCOPED_TRACE("cut after key " + std::to_string(cutAt) + ", save " + std::to_string(save));

      MemoryRunStore store;
      KeptBoardRun first(store);
      for (std::size_t k = 0; k < cutAt; ++k) first.backend.press(whole.keys[k]);
      const RunOutcome cut = runProgram(first.con, first.state, options(computer, 21),
                                        &first.record, &store);
      ASSERT_EQ(cut.kind, RunOutcome::Kind::Stopped);
      ASSERT_TRUE(store.kept);
      ASSERT_EQ(first.savedAt.back(), from);

      // Started again without its options: the same run goes on from that decision's first key.
      KeptBoardRun again(store);
      for (std::size_t k = from; k < whole.keys.size(); ++k) again.backend.press(whole.keys[k]);
      const RunOutcome end = runProgram(again.con, again.state, Options{}, &again.record, &store);
      EXPECT_EQ(end.kind, RunOutcome::Kind::Closed);
      EXPECT_EQ(again.state.tally, whole.state.tally);
      EXPECT_EQ(first.record.ended + again.record.ended, whole.record.ended);
      EXPECT_EQ(first.record.cut + again.record.cut, whole.record.cut)
          << "a game cut and taken up again is not also unfinished";
      EXPECT_FALSE(store.kept);
      ASSERT_EQ(again.keys.size(), whole.keys.size() - from);
      // From the second key on, every screen is the uninterrupted run's (the first follows a
      // board drawn afresh, with the line that says the run is taken up).
      for (std::size_t k = 1; k < again.seen.size(); ++k)
        ASSERT_EQ(again.seen[k], whole.seen[from + k]) << "key " << from + k;
    }
  }
}

// A setting toggled in play is kept at once, at the same question: cut after C and S, the run
// taken up has the cheat display and the beeps on.
TEST(Resume, ASettingToggledIsKeptAtOnce) {
  MemoryRunStore store;
  KeptBoardRun first(store);
  first.backend.press({Key('C'), Key('S')});
  runProgram(first.con, first.state, options(ComputerPlay::Classic, 4), &first.record, &store);
  ASSERT_TRUE(store.kept);
  EXPECT_EQ(store.saves, 3) << "the question, then each toggle";
  KeptBoardRun again(store);
  again.backend.press(key::kEscKey);
  runProgram(again.con, again.state, Options{}, &again.record, &store);
  EXPECT_EQ(again.state.settings.cheat, Cheat::ByColour);
  EXPECT_TRUE(again.state.settings.sound);
}

// Esc at the turn, and no at "Play again?", end the run: nothing is kept, and the next start
// deals afresh; a game left with Esc counts as unfinished, once.
TEST(Resume, ThePlayersOwnEndingsEndTheRun) {
  struct Case {
    const char* what;
    std::vector<Input> keys;
    int cut;
  };
  const Case cases[] = {
      {"Esc at the first turn", {key::kEscKey}, 1},
      {"Esc after a draw", {key::kEnd, key::kEscKey}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRunStore store;
    KeptBoardRun run(store);
    for (const Input& k : c.keys) run.backend.press(k);
    const RunOutcome out =
        runProgram(run.con, run.state, options(ComputerPlay::Classic, 4), &run.record, &store);
    EXPECT_EQ(out.kind, RunOutcome::Kind::Closed);
    EXPECT_GT(store.saves, 0);
    EXPECT_FALSE(store.kept);
    EXPECT_EQ(run.record.cut, c.cut);
  }
  // A whole game and no: counted once, as finished, and nothing kept.
  MemoryRunStore store;
  KeptBoardRun run(store);
  testing::Bot bot(run.backend, run.state, 1, 0.0, 3);
  bot.attach();
  runProgram(run.con, run.state, options(ComputerPlay::Classic, 4), &run.record, &store);
  EXPECT_EQ(run.record.ended, 1);
  EXPECT_EQ(run.record.cut, 0);
  EXPECT_FALSE(store.kept);
  EXPECT_EQ(store.clears, 1);
}

// A run kept that cannot be taken up (a later TELVA's among them) is set aside with its reason
// and a new run starts; --new-run gives the one kept up.
TEST(Resume, ARunThatCannotBeTakenUpOrIsGivenUpStartsANewOne) {
  const auto cutRun = [] {
    MemoryRunStore store;
    KeptBoardRun run(store);
    run.backend.press(key::kEnd);  // a draw, then the script ends at the next question
    runProgram(run.con, run.state, options(ComputerPlay::Strong, 9), &run.record, &store);
    return *store.kept;
  };
  const std::string kept = cutRun();
  struct Case {
    const char* what;
    std::string text;
    bool newRun;
    const char* setAside;  // the reason given, or "" for none
    int cut;  // games counted unfinished as the run starts
  };
  // A run the reader takes whose computer's own state that computer cannot take.
  const std::string otherComputer = [&] {
    SavedRun saved = parseSavedRun(kept).saved;
    saved.computerState = "strong9,1";
    return formatSavedRun(saved);
  }();
  const std::string firstLine = kept.substr(0, kept.find('\n') + 1);
  const Case cases[] = {
      {"junk", "not a run\n", false, "not a saved run", 0},
      {"cut short", kept.substr(0, kept.size() / 2), false, "cut short", 0},
      {"a later version", firstLine + "version 9\n", false, "a later version 9", 0},
      {"its computer's state damaged", otherComputer, false, "computer's state", 0},
      {"given up with --new-run", kept, true, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRunStore store;
    store.kept = c.text;
    KeptBoardRun run(store);
    Options o = options(ComputerPlay::Classic, 4);
    o.newRun = c.newRun;
    run.backend.press(key::kEscKey);
    runProgram(run.con, run.state, o, &run.record, &store);
    EXPECT_EQ(run.state.tally.gameNumber, 1) << "a new run, dealt from its first game";
    EXPECT_EQ(run.record.cut, c.cut + 1) << "and its first game left with Esc";
    ASSERT_EQ(store.setAsideFor.size(), std::string(c.setAside).empty() ? 0u : 1u);
    if (!store.setAsideFor.empty()) {
      EXPECT_NE(store.setAsideFor[0].find(c.setAside), std::string::npos) << store.setAsideFor[0];
    }
    EXPECT_GT(store.saves, 0) << "the new run is kept";
  }
}

// The text game cut by a signal at any decision and started again: it says so in one line, then
// goes on exactly as the text of the run never cut, to the same totals. The end of input ends
// the run, as q does.
TEST(Resume, TheTextGameCutAndStartedAgainReadsAsTheRunNeverCut) {
  const auto transcript = [](const testing::ScriptedLines& lines, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < lines.said.size(); ++i) out += lines.said[i].text + "\n";
    return out;
  };
  for (const ComputerPlay computer : {ComputerPlay::Classic, ComputerPlay::Strong}) {
    SCOPED_TRACE(std::string(computerName(computer)));
    MemoryRunStore wholeStore;
    std::vector<std::size_t> saidAtSave;
    testing::ScriptedLines whole({}, testing::firstCardPolicy(3));
    wholeStore.onSave = [&](const std::string&) { saidAtSave.push_back(whole.said.size()); };
    Tally wholeTally;
    runTextGame(whole, whole, options(computer, 6), wholeTally, 0, nullptr, {}, &wholeStore);
    ASSERT_GT(saidAtSave.size(), 10u);
    const std::vector<std::string> typed = whole.linesTyped();
    for (const std::size_t save : {std::size_t{3}, saidAtSave.size() / 2, saidAtSave.size() - 1}) {
      SCOPED_TRACE("save " + std::to_string(save));
      // The lines typed before that save's question was answered.
      const std::size_t answered = whole.linesReadBefore(saidAtSave[save]);
      MemoryRunStore store;
      testing::ScriptedLines first(std::vector<std::string>(typed.begin(), typed.begin() + answered));
      first.signalAtEnd = true;  // killed as it waits for the next line
      Tally firstTally;
      runTextGame(first, first, options(computer, 6), firstTally, 0, nullptr, {}, &store);
      ASSERT_TRUE(store.kept);
      testing::ScriptedLines again(std::vector<std::string>(typed.begin() + answered, typed.end()));
      Tally againTally;
      runTextGame(again, again, Options{}, againTally, 0, nullptr, {}, &store);
      EXPECT_EQ(againTally, wholeTally);
      ASSERT_GE(again.said.size(), 2u);
      EXPECT_EQ(again.said[0].type, "start");
      EXPECT_EQ(again.said[0].json.find("seed"), std::string::npos) << "a run taken up has none";
      EXPECT_EQ(again.said[1].type, "resumed");
      EXPECT_EQ(again.said[1].text.rfind("Back to your run of ", 0), 0u) << again.said[1].text;
      // Taken up in the middle of a turn, the table and the hand are said again first.
      std::size_t told = 2;
      if (whole.said[saidAtSave[save]].type != "table")
        while (told < again.said.size() &&
               (again.said[told].type == "table" || again.said[told].type == "cheat" ||
                again.said[told].type == "hand"))
          ++told;
      EXPECT_EQ(transcript(again, told), transcript(whole, saidAtSave[save]));
    }
    testing::ScriptedLines ended(std::vector<std::string>(typed.begin(), typed.begin() + 3));
    MemoryRunStore store;
    Tally endedTally;
    runTextGame(ended, ended, options(computer, 6), endedTally, 0, nullptr, {}, &store);
    EXPECT_GT(store.saves, 0);
    EXPECT_FALSE(store.kept) << "the end of input ended the run";
  }
}

}  // namespace
}  // namespace telva
