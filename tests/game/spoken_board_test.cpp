// The board read out, for a back end that speaks (the page's live region): the same game and the
// same screens, with the sentences of what happens; a back end that does not speak gets none.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/run.hpp"
#include "support/bot.hpp"

namespace telva {
namespace {

struct BoardRun {
  ScriptedBackend backend;
  Console con{backend};
  GameState state;

  explicit BoardRun(bool speaks, std::vector<Input> keys = {}) {
    backend.speak(speaks);
    for (const Input& k : keys) backend.press(k);
  }
  void play(int hands, std::uint64_t seed) {
    testing::Bot bot(backend, state, hands, 0.2, 3);  // with stray keys: help, toggles, arrows
    bot.attach();
    Options options;
    options.seed = seed;
    runProgram(con, state, options);
  }
  bool said(const std::string& sentence) const {
    const auto& s = backend.sentences();
    return std::find(s.begin(), s.end(), sentence) != s.end();
  }
  bool saidStarting(const std::string& start) const {
    for (const std::string& s : backend.sentences())
      if (s.rfind(start, 0) == 0) return true;
    return false;
  }
};

TEST(SpokenBoard, TheSameScreensAndPausesWithTheSentencesOfTheGame) {
  BoardRun quiet(false), spoken(true);
  quiet.play(3, 21);
  spoken.play(3, 21);
  EXPECT_TRUE(quiet.backend.sentences().empty()) << "a terminal is sent no sentences";
  ASSERT_EQ(quiet.backend.log().size(), spoken.backend.log().size());
  for (std::size_t i = 0; i < quiet.backend.log().size(); ++i) {
    const LogEntry& a = quiet.backend.log()[i];
    const LogEntry& b = spoken.backend.log()[i];
    ASSERT_EQ(a.kind, b.kind) << "entry " << i;
    ASSERT_EQ(a.seconds, b.seconds) << "entry " << i;
    ASSERT_TRUE(a.frame == b.frame) << "entry " << i << ": the screens differ";
  }
  EXPECT_EQ(spoken.state.tally.playerTotal, quiet.state.tally.playerTotal);

  for (const char* sentence : {"TELVA, version 1.6.", "Game 1.", "Game 3."})
    EXPECT_TRUE(spoken.said(sentence)) << sentence;
  // The questions are told with the words for the keys and for taps, and the page reads out the
  // one of the layout it shows: the game itself reads out neither.
  EXPECT_FALSE(spoken.saidStarting("Your turn")) << "the page reads the questions out";
  EXPECT_FALSE(spoken.saidStarting("Play again?"));
  int turns = 0, againAsked = 0;
  for (const std::string& m : spoken.backend.told()) {
    if (m.find("\"question\":\"turn\"") != std::string::npos) {
      ++turns;
      EXPECT_TRUE(m.find("The arrows choose a card, Enter plays it, End draws.\"}") !=
                      std::string::npos ||
                  m.find("\"text\":\"Your turn: no card follows. End draws a card.\"}") !=
                      std::string::npos)
          << m;
      EXPECT_TRUE(m.find("Tap a card, or Draw.\",") != std::string::npos ||
                  m.find("\"taps\":\"Your turn: no card follows. Tap Draw.\"") !=
                      std::string::npos)
          << m;
    }
    if (m.find("\"question\":\"play_again\"") != std::string::npos) {
      ++againAsked;
      EXPECT_NE(m.find("\"taps\":\"Play again? Tap Yes or No.\",\"text\":\"Play again? Y or n.\"}"),
                std::string::npos)
          << m;
    }
  }
  EXPECT_GT(turns, 10);
  EXPECT_EQ(againAsked, 3);
  for (const char* start : {"Card in play: ", "Your hand: 1 ", "Computer plays ", "You play ",
                            "You have won ", "Cheat mode on.", "The game in brief: "})
    EXPECT_TRUE(spoken.saidStarting(start)) << start;
  EXPECT_TRUE(spoken.saidStarting("You win! ") || spoken.saidStarting("Computer wins! "));
}

TEST(SpokenBoard, TheCardUnderTheCursorAndARefusalAreReadOut) {
  // Seed 5's first hand: green 4 in play, the player's second card a red 8.
  BoardRun run(true, {' ', key::kRight, key::kEnterKey, key::kEscKey});
  Options options;
  options.seed = 5;
  options.fastStart = true;
  runProgram(run.con, run.state, options);
  EXPECT_TRUE(run.said("red 8, card 2 of 7.")) << "the arrow's card";
  EXPECT_TRUE(run.saidStarting("Can't play that card:")) << "the refusal";
}

}  // namespace
}  // namespace telva
