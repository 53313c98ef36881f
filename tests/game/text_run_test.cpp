// The run in lines: the same games as on the board for the same seed and moves, its questions and
// their refusals, the end of input, and the transcripts of a few seeded runs.

#include "game/text_run.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/run.hpp"
#include "screen/board.hpp"
#include "screen/title_help.hpp"
#include "support/bot.hpp"
#include "support/text_lines.hpp"

namespace telva {
namespace {

using testing::ScriptedLines;

Tally textRun(const Options& options, int games, ScriptedLines* keep = nullptr) {
  ScriptedLines lines({}, testing::firstCardPolicy(games));
  Tally tally;
  runTextGame(lines, lines, options, tally, 0);
  if (keep != nullptr) *keep = lines;
  return tally;
}

// The board's bot and the text game's player choose alike: the first card the game takes, else
// draw and pass, the colour held most. Over whole runs the scores must come out the same.
TEST(TextRun, ScoresAsTheBoardDoesForTheSameSeedAndMoves) {
  struct Case {
    std::uint64_t seed;
    ComputerPlay computer;
    int games;
  };
  const Case cases[] = {{1, ComputerPlay::Classic, 6},
                        {5, ComputerPlay::Classic, 6},
                        {77, ComputerPlay::Classic, 6},
                        {3, ComputerPlay::Strong, 4},
                        {9, ComputerPlay::Strong, 4},
                        {4, ComputerPlay::Easy, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const Tally board = testing::botRun(testing::seededOptions(c.seed, c.computer), c.games);
    const Tally text = textRun(testing::seededOptions(c.seed, c.computer), c.games);
    EXPECT_EQ(text.gameNumber, c.games);
    EXPECT_EQ(text.playerWins, board.playerWins);
    EXPECT_EQ(text.computerWins, board.computerWins);
    EXPECT_EQ(text.playerTotal, board.playerTotal);
    EXPECT_EQ(text.computerTotal, board.computerTotal);
  }
}

TEST(TextRun, EndsWithTheRunsTotalsAsTheTerminalPrintsThem) {
  ScriptedLines lines;
  const Tally tally = textRun(testing::seededOptions(5), 3, &lines);
  ASSERT_FALSE(lines.said.empty());
  EXPECT_EQ(lines.said.back().type, "end");
  EXPECT_EQ(lines.said.back().text, runSummary(tally));
  EXPECT_NE(lines.said.back().json.find("\"games\":3"), std::string::npos);
}

// The first message names the protocol's version, for a client to check before it reads on.
TEST(TextRun, TheFirstMessageCarriesTheProtocolsVersion) {
  ScriptedLines lines;
  textRun(testing::seededOptions(5), 0, &lines);
  ASSERT_FALSE(lines.said.empty());
  EXPECT_EQ(lines.said.front().json.rfind("{\"type\":\"start\",\"protocol\":" +
                                              std::to_string(kProtocolVersion) +
                                              ",\"version\":\"" TELVA_VERSION "\",",
                                          0),
            0u)
      << lines.said.front().json;
  const std::string doc = [] {
    std::ifstream in(testing::sourceFile("doc/protocol.md"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  EXPECT_NE(doc.find("\"protocol\":" + std::to_string(kProtocolVersion) + ","), std::string::npos)
      << "the document's example session shows this version";
}

TEST(TextRun, KeepsTheBoardsPausesAndPaceScalesNone) {
  // The title's five seconds and the first legend's five come before the first question.
  ScriptedLines lines({"q"});
  Tally tally;
  runTextGame(lines, lines, testing::seededOptions(5), tally, 0);
  EXPECT_DOUBLE_EQ(lines.pausedSeconds, 10);
  ScriptedLines fast({"q"});
  Options options = testing::seededOptions(5);
  options.fastStart = true;
  runTextGame(fast, fast, options, tally, 0);
  EXPECT_DOUBLE_EQ(fast.pausedSeconds, 3) << "a fast start: the short title, no legend";
}

// A line typed during the title or the legend goes on at once, as a key does on the board, and
// is taken as no answer: the first question then takes the next line. The computer's pauses are
// not cut short by it.
TEST(TextRun, ALineTypedDuringTheOpeningGoesOnAndAnswersNothing) {
  ScriptedLines typed({"q"});
  typed.linesTypedInPauses = 2;
  Tally tally;
  runTextGame(typed, typed, testing::seededOptions(5), tally, 0);
  EXPECT_EQ(typed.pausesForLine, 2) << "the title and the legend";
  EXPECT_DOUBLE_EQ(typed.pausedSeconds, 0);
  EXPECT_EQ(typed.last("refused"), nullptr) << "the lines typed meanwhile answered nothing";
  EXPECT_EQ(typed.linesRead, 1) << "the q was the first question's answer";

  // Over two whole games: only the pauses before each game's first question are cut.
  ScriptedLines plain({}, testing::firstCardPolicy(2)), cut({}, testing::firstCardPolicy(2));
  cut.linesTypedInPauses = 100;
  Tally plainTally, cutTally;
  runTextGame(plain, plain, testing::seededOptions(8), plainTally, 0);
  runTextGame(cut, cut, testing::seededOptions(8), cutTally, 0);
  EXPECT_EQ(cut.pausesForLine, 3) << "the title and two legends";
  EXPECT_DOUBLE_EQ(plain.pausedSeconds - cut.pausedSeconds,
                   kTitleSeconds + kFirstLegendSeconds + kLaterLegendSeconds);
  EXPECT_EQ(cut.transcript(), plain.transcript()) << "the same games";
}

TEST(TextRun, EndOfInputAnywhereEndsTheRunWithItsTotals) {
  // Cut after every number of lines of a two-game run: the run always ends, and says so last.
  ScriptedLines whole;
  textRun(testing::seededOptions(8), 2, &whole);
  for (int cut = 0; cut <= whole.linesRead; ++cut) {
    int left = cut;
    auto policy = testing::firstCardPolicy(2);
    ScriptedLines lines({}, [&](const ScriptedLines& l) -> std::optional<std::string> {
      if (left-- <= 0) return std::nullopt;
      return policy(l);
    });
    Tally tally;
    runTextGame(lines, lines, testing::seededOptions(8), tally, 0);
    ASSERT_FALSE(lines.said.empty());
    EXPECT_EQ(lines.said.back().type, "end") << "cut after " << cut << " lines";
  }
}

class CountingKeeper final : public RecordKeeper {
 public:
  void gameEnded(ComputerPlay, const HandResult&) override { ++ended; }
  void gameCut(ComputerPlay) override { ++cut; }
  int ended = 0;
  int cut = 0;
};

// A signal during the title's pause deals nothing and counts nothing; one at the first game's
// legend (the second pause) counts that game as unfinished.
TEST(TextRun, AStopAtTheTitleCountsNothing) {
  struct Case {
    int stopAtPause;
    int games;
    int cut;
  };
  for (const Case c : {Case{1, 0, 0}, Case{2, 1, 1}}) {
    ScriptedLines lines({}, testing::firstCardPolicy(3));
    lines.stopAtPause = c.stopAtPause;
    CountingKeeper keeper;
    Tally tally;
    runTextGame(lines, lines, testing::seededOptions(5), tally, 0, &keeper);
    EXPECT_EQ(tally.gameNumber, c.games) << "stopped at pause " << c.stopAtPause;
    EXPECT_EQ(keeper.cut, c.cut) << "stopped at pause " << c.stopAtPause;
    EXPECT_EQ(keeper.ended, 0);
    EXPECT_EQ(lines.said.back().text, "TELVA: no game was played to its end.");
  }
}

TEST(TextRun, PlayAgainTakesYesAndNoAndRefusesTheRest) {
  std::vector<std::string> answers = {"maybe", "?", "N"};
  ScriptedLines lines({}, [&](const ScriptedLines& l) -> std::optional<std::string> {
    const testing::SaidMessage* ask = l.last("ask");
    if (ask->json.find("play_again") == std::string::npos)
      return testing::jsonList(ask->json, "legal").front();
    std::string answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  Tally tally;
  runTextGame(lines, lines, testing::seededOptions(4), tally, 0);
  EXPECT_EQ(tally.gameNumber, 1) << "N ends the run";
  EXPECT_TRUE(answers.empty());
  EXPECT_NE(lines.transcript().find("Type y to play again or n to stop.\n"), std::string::npos);
  EXPECT_NE(lines.last("help"), nullptr);
  EXPECT_EQ(lines.said.back().type, "end");
}

// Golden transcripts: the lines in, the lines out, for a few seeds. TELVA_UPDATE_GOLDEN=1 writes
// them anew after a deliberate change.
TEST(TextRun, SeededRunsReadAsTheirTranscripts) {
  for (const char* name : {"seed5", "seed12_strong", "seed30_refusals"}) {
    SCOPED_TRACE(name);
    const std::string base = testing::sourceFile("tests/game/text_golden/") + name;
    std::ifstream in(base + ".in");
    ASSERT_TRUE(in) << base << ".in";
    std::string options;
    std::getline(in, options);  // the first line: seed and computer
    std::vector<std::string> script;
    for (std::string line; std::getline(in, line);) script.push_back(line);
    std::istringstream words(options);
    std::uint64_t seed = 0;
    std::string computer;
    words >> seed >> computer;
    ScriptedLines lines(script);
    Tally tally;
    runTextGame(lines, lines,
                testing::seededOptions(
                    seed, computer == "strong" ? ComputerPlay::Strong : ComputerPlay::Classic),
                tally, 0);
    if (std::getenv("TELVA_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(base + ".out") << lines.transcript();
      continue;
    }
    std::ifstream expected(base + ".out");
    ASSERT_TRUE(expected) << base << ".out";
    std::stringstream want;
    want << expected.rdbuf();
    EXPECT_EQ(lines.transcript(), want.str());
  }
}

}  // namespace
}  // namespace telva
