// The board's run as the page's phone layout plays it: everything it shows comes from the
// messages told to the back end, and every answer is a tap (a card, or the key a button stands
// for). Played so, a run must come out as the board's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "game/run.hpp"
#include "support/bot.hpp"
#include "support/text_lines.hpp"

namespace telva {
namespace {

using testing::SaidMessage;
using testing::ScriptedLines;

std::string typeOf(const std::string& json) {
  const std::string start = "{\"type\":\"";
  if (json.rfind(start, 0) != 0) return "";
  return json.substr(start.size(), json.find('"', start.size()) - start.size());
}

// What the layout's buttons send for the text game's answer to the same question.
std::optional<Input> tapFor(const std::string& answer) {
  if (answer == "draw" || answer == "pass") return key::kEnd;
  if (!answer.empty() && std::isdigit(static_cast<unsigned char>(answer[0])))
    return CardTap{std::stoi(answer)};
  if (!answer.empty()) return Key(static_cast<char>(std::toupper(answer[0])));
  return std::nullopt;
}

struct TappedRun {
  ScriptedBackend backend;
  Console con{backend};
  GameState state;
  RunOutcome outcome;

  explicit TappedRun(std::vector<Input> keys = {}) {
    backend.speak(true);
    for (const Input& k : keys) backend.press(k);
  }
  // The messages told so far, as the text game's tests read said ones.
  ScriptedLines told() const {
    ScriptedLines lines;
    for (const std::string& json : backend.told()) lines.said.push_back({typeOf(json), "", json});
    return lines;
  }
  void play(const Options& options, int games) {
    const ScriptedLines::Policy policy = testing::firstCardPolicy(games);
    int answers = 0;
    backend.whenIdle([this, policy, answers]() mutable -> std::optional<Input> {
      // Taps the game ignored would be answered for ever: end the run instead, and fail.
      if (++answers > 5000) return std::nullopt;
      const std::optional<std::string> answer = policy(told());
      return answer ? tapFor(*answer) : std::nullopt;
    });
    outcome = runProgram(con, state, options);
  }
  std::vector<SaidMessage> toldOf(const std::string& type) const {
    std::vector<SaidMessage> out;
    for (const SaidMessage& m : told().said)
      if (m.type == type) out.push_back(m);
    return out;
  }
};

TEST(PhoneTaps, ScoresAsTheBoardDoesForTheSameSeedAndMoves) {
  struct Case {
    std::uint64_t seed;
    ComputerPlay computer;
    int games;
  };
  const Case cases[] = {{1, ComputerPlay::Classic, 5},
                        {5, ComputerPlay::Classic, 5},
                        {40, ComputerPlay::Classic, 5},
                        {3, ComputerPlay::Strong, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const Tally board = testing::botRun(testing::seededOptions(c.seed, c.computer), c.games);
    TappedRun tapped;
    tapped.play(testing::seededOptions(c.seed, c.computer), c.games);
    EXPECT_EQ(tapped.state.tally.gameNumber, c.games);
    EXPECT_EQ(tapped.state.tally.playerWins, board.playerWins);
    EXPECT_EQ(tapped.state.tally.computerWins, board.computerWins);
    EXPECT_EQ(tapped.state.tally.playerTotal, board.playerTotal);
    EXPECT_EQ(tapped.state.tally.computerTotal, board.computerTotal);
    // Every game ended in the layout's view: its result, the totals and the question.
    EXPECT_EQ(tapped.toldOf("result").size(), static_cast<std::size_t>(c.games));
    const std::vector<SaidMessage> totals = tapped.toldOf("totals");
    ASSERT_FALSE(totals.empty());
    EXPECT_NE(totals.back().json.find("\"your_total\":" + std::to_string(board.playerTotal) + ","),
              std::string::npos)
        << totals.back().json;
  }
}

// Each question the layout answers is told with the answers the rules allow, and the table and
// hand it is asked about come before it.
TEST(PhoneTaps, EveryQuestionComesWithItsAnswersAndTheTableBeforeIt) {
  TappedRun run;
  run.play(testing::seededOptions(12), 2);
  const ScriptedLines told = run.told();
  int asks = 0;
  bool table = false;
  std::vector<std::string> hand;
  for (const SaidMessage& m : told.said) {
    if (m.type == "table") table = true;
    if (m.type == "hand") hand = testing::jsonList(m.json, "hand");
    if (m.type != "ask") continue;
    ++asks;
    SCOPED_TRACE(m.json);
    const std::vector<std::string> legal = testing::jsonList(m.json, "legal");
    EXPECT_FALSE(legal.empty());
    if (m.json.find("\"question\":\"turn\"") != std::string::npos) {
      EXPECT_TRUE(table && !hand.empty()) << "the table and the hand are told before the turn";
      EXPECT_EQ(legal.back(), "draw");
      // Every card the question allows is in the hand last told.
      for (std::size_t i = 0; i + 1 < legal.size(); ++i)
        EXPECT_LE(std::stoul(legal[i]), hand.size());
    }
    table = false;
    hand.clear();
  }
  EXPECT_GT(asks, 10);
  EXPECT_EQ(run.toldOf("game").size(), 2u);
  // The table is told after moves as well as at the turns, so the layout follows the computer's.
  EXPECT_GT(run.toldOf("table").size(), run.toldOf("ask").size());
}

// Seed 5 opens on green 4 with red 8 second in the hand: a tap on it is refused as Enter on it
// is; taps on slots the hand does not have do nothing.
TEST(PhoneTaps, ARefusedCardIsToldAndTapsOnNoCardDoNothing) {
  TappedRun run({CardTap{2}, CardTap{0}, CardTap{29}, CardTap{8}, key::kEscKey});
  Options options = testing::seededOptions(5);
  options.fastStart = true;
  run.play(options, 1);
  const std::vector<SaidMessage> refused = run.toldOf("refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].json.find("Can't play that card:  Wrong color or value."),
            std::string::npos);
  const auto& said = run.backend.sentences();
  EXPECT_NE(std::find(said.begin(), said.end(), "Can't play that card:  Wrong color or value."),
            said.end());
  EXPECT_TRUE(run.toldOf("play").empty()) << "no tap played a card";
  EXPECT_EQ(run.outcome.kind, RunOutcome::Kind::Closed);
  EXPECT_EQ(run.state.hand.table.player.count, 7);
}

TEST(PhoneTaps, HelpIsToldAsTheRulesWithoutTheKeys) {
  TappedRun run({Key('?'), key::kEnterKey, key::kEscKey});
  Options options = testing::seededOptions(5);
  options.fastStart = true;
  run.play(options, 1);
  const std::vector<SaidMessage> help = run.toldOf("help");
  ASSERT_EQ(help.size(), 1u);
  const std::vector<std::string> rules = testing::jsonList(help[0].json, "rules");
  ASSERT_EQ(rules.size(), 2u);
  // The rule as the game plays it: a draw at any time, not only without a card that matches.
  EXPECT_EQ(rules[0],
            "The game in brief: Play a card that matches the last card played in color or in "
            "value, or draw a card: you may draw at any time, even with a card that matches, and "
            "after the draw play a card that matches or pass. Some cards do special things. The "
            "game ends when one player gets rid of all his cards.");
  EXPECT_EQ(rules[1].rfind("Some special rules for 'word' cards:", 0), 0u) << rules[1];
  EXPECT_EQ(help[0].json.find("arrow keys"), std::string::npos);
}

}  // namespace
}  // namespace telva
