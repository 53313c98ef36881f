// The player in lines at its turn, and the hand's events in sentences with the board's pauses.

#include "text/text_player.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/game_fixture.hpp"
#include "support/text_lines.hpp"

namespace telva {
namespace {

using testing::code;
using testing::ScriptedLines;

// Blue 4 in play; the player holds red 8, blue 2 and a Wild Draw Four, the computer two cards.
HandState blueTable(TurnDraw drawn = TurnDraw::None) {
  Table t;
  t.cardInPlay = code('B', "4");
  // The order given here is the numbering the tests type: 1 is red 8, 2 is blue 2, 3 is the Wild
  // Draw Four.
  testing::give(t.player, {code('R', "8"), code('B', "2"), code('G', "WD4")});
  testing::give(t.computer, {code('Y', "5"), code('G', "W")});
  t.nextDeckIndex = 20;
  return HandState::at(t, Side::Player, drawn);
}

// One turn and all it leaves behind. The hand can be changed before play, and the settings, the
// lines said and the decision can be read after it.
struct Turn {
  HandState hand = blueTable();
  TextSettings settings;
  ScriptedLines lines;
  Decision decision;

  // Each call starts with fresh lines, so what an earlier call said is gone, while hand and
  // settings carry over. The same object serves as the player's input and output. The decision is
  // nullopt when q or the end of the script ends the turn.
  Decision play(std::vector<std::string> script) {
    lines = ScriptedLines(std::move(script));
    TextPlayer player(lines, lines, settings);
    decision = player.choose(TableView(hand).withOpponentShown());
    return decision;
  }
  std::vector<std::string> types() const {
    std::vector<std::string> out;
    for (const auto& m : lines.said) out.push_back(m.type);
    return out;
  }
};

TEST(TextPlayer, SaysTheTableAndTheQuestionThenTakesAPlayableCard) {
  Turn turn;
  // The 2 typed is the card's place in the hand, not its face, though here they agree. The nullopt
  // in Play says that no colour is named with the card.
  EXPECT_EQ(turn.play({"2"}), Decision(Play{2, std::nullopt}));
  EXPECT_EQ(turn.lines.transcript(),
            "Card in play: blue 4. Computer holds 2 cards.\n"
            "Your hand: 1 red 8, 2 blue 2, 3 Wild Draw Four.\n"
            "Your turn: you can play 2, or d to draw.\n");
  EXPECT_NE(turn.lines.last("ask")->json.find("\"legal\":[\"2\",\"draw\"]"), std::string::npos)
      << "a Wild Draw Four is not legal while the player holds blue";
}

// The question names the cards that follow, at a turn and after a draw, or says that none does;
// h says the table, the hand and the question again.
TEST(TextPlayer, TheQuestionSaysWhichCardsCanBePlayed) {
  struct Case {
    std::vector<std::pair<char, const char*>> hand;
    TurnDraw drawn;
    const char* question;
  };
  // Blue 4 is in play in each row. In the second, blue 7 follows by colour, red 4 by value and the
  // Wild on anything, while the yellow S does not, which gives "1, 2 or 3". The last two rows
  // repeat a playable and an unplayable hand after a draw, where p replaces d.
  const Case cases[] = {
      {{{'R', "8"}, {'B', "2"}, {'G', "WD4"}}, TurnDraw::None,
       "Your turn: you can play 2, or d to draw."},
      {{{'B', "7"}, {'R', "4"}, {'G', "W"}, {'Y', "S"}}, TurnDraw::None,
       "Your turn: you can play 1, 2 or 3, or d to draw."},
      {{{'B', "7"}, {'R', "4"}}, TurnDraw::None, "Your turn: you can play 1 or 2, or d to draw."},
      {{{'R', "8"}, {'Y', "S"}}, TurnDraw::None, "Your turn: no card follows; d to draw."},
      {{{'R', "8"}, {'B', "9"}}, TurnDraw::Took, "You can play 2, or p to pass."},
      {{{'R', "8"}, {'Y', "S"}}, TurnDraw::Took, "No card follows; p to pass."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    Turn turn;
    HandCards& held = turn.hand.table.player;
    held = HandCards{};
    // The count goes up before it is used as an index, so cards fill from slot 1 and slot 0 stays
    // unused, matching the numbers the player types.
    for (const auto& [colour, face] : c.hand) held.cards[++held.count] = code(colour, face);
    // The cards were changed behind the hand's back, so the state is built again from the table,
    // this time with the row's draw state.
    turn.hand = HandState::at(turn.hand.table, Side::Player, c.drawn);
    // The h brings the question a second time and the q ends the turn, so two asks are expected.
    turn.play({"h", "q"});
    std::vector<std::string> asks;
    for (const auto& m : turn.lines.said)
      if (m.type == "ask") asks.push_back(m.text);
    EXPECT_EQ(asks, (std::vector<std::string>{c.question, c.question})) << "h asks again";
    const std::vector<std::string> types = turn.types();
    // Only the last three messages are compared, because a turn after a draw opens with the
    // question alone while h says all three in either case.
    const std::vector<std::string> afterH(types.end() - 3, types.end());
    EXPECT_EQ(afterH, (std::vector<std::string>{"table", "hand", "ask"}));
  }
}

// The help says the draw rule as the game plays it: a draw is taken while a card matches too.
TEST(TextHelp, SaysTheDrawRuleAsTheGamePlaysIt) {
  const std::vector<Message> help = helpMessages();
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help[0].text.find("you must draw"), std::string::npos) << help[0].text;
  EXPECT_NE(help[0].text.find("you may draw at any time, even with a card that matches"),
            std::string::npos)
      << help[0].text;
  Turn turn;
  // Shows first that a playable card is held, so the draw taken below is a choice and not the only
  // move.
  ASSERT_EQ(TableView(turn.hand).verdict(2), Verdict::Accepted) << "blue 2 matches";
  EXPECT_EQ(turn.play({"d"}), Decision(Draw{}));
}

// The page's questions: the cards that follow numbered for the keys, named for taps.
TEST(PageQuestion, NamesTheCardsThatFollowInTheWordsOfEachLayout) {
  struct Case {
    std::vector<std::pair<char, const char*>> hand;
    TurnDraw drawn;
    const char* keys;
    const char* taps;
  };
  // The keys' text lists each playable card with its number, so two blue 7s appear as 1 and 3. The
  // taps' text has no numbers and names equal cards once: "blue 7 or Wild".
  const Case cases[] = {
      {{{'R', "8"}, {'B', "2"}, {'G', "WD4"}}, TurnDraw::None,
       "Your turn: you can play 2 blue 2. The arrows choose a card, Enter plays it, End draws.",
       "Your turn: you can play blue 2. Tap a card, or Draw."},
      {{{'B', "7"}, {'R', "8"}, {'B', "7"}, {'G', "W"}}, TurnDraw::None,
       "Your turn: you can play 1 blue 7, 3 blue 7 or 4 Wild. The arrows choose a card, Enter "
       "plays it, End draws.",
       "Your turn: you can play blue 7 or Wild. Tap a card, or Draw."},
      {{{'R', "8"}}, TurnDraw::None, "Your turn: no card follows. End draws a card.",
       "Your turn: no card follows. Tap Draw."},
      {{{'R', "8"}, {'B', "9"}}, TurnDraw::Took,
       "You can play 2 blue 9. Play a card with Enter, or End to pass.",
       "You can play blue 9. Tap a card, or Pass."},
      {{{'R', "8"}}, TurnDraw::Took, "No card follows: End passes.", "No card follows: tap Pass."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    HandState hand = blueTable();
    HandCards& held = hand.table.player;
    held = HandCards{};
    for (const auto& [colour, face] : c.hand) held.cards[++held.count] = code(colour, face);
    hand = HandState::at(hand.table, Side::Player, c.drawn);
    const TableView view(hand);
    const Message m =
        pageQuestion(c.drawn == TurnDraw::None ? Question::Turn : Question::AfterDraw, &view);
    EXPECT_EQ(m.text, c.keys);
    EXPECT_EQ(m.tapText, c.taps);
    // The wording differs between page and text game but the list of legal answers may not, so
    // only that field of the two JSON forms is compared.
    EXPECT_EQ(testing::jsonList(formatMessage(m, TextForm::Json), "legal"),
              testing::jsonList(formatMessage(askMessage(c.drawn == TurnDraw::None
                                                             ? Question::Turn
                                                             : Question::AfterDraw,
                                                         &view),
                                              TextForm::Json),
                                "legal"))
        << "the same answers as the text game's question";
  }
  // These two questions do not depend on the cards held, so they are asked with no view at all.
  EXPECT_EQ(pageQuestion(Question::Colour, nullptr).tapText,
            "What color? Tap Blue, Green, Red or Yellow.");
  EXPECT_EQ(pageQuestion(Question::PlayAgain, nullptr).text, "Play again? Y or n.");
  EXPECT_TRUE(askMessage(Question::Turn, nullptr).tapText.empty()) << "the text game has no taps";
}

TEST(TextPlayer, RefusesWhatTheRulesRefuseWithTheBoardsWordsAndATone) {
  Turn turn;
  // Each line fails for its own reason: red 8 matches neither colour nor value, the Wild Draw Four
  // is barred while blue 2 is held, there is no card 4, and nothing has been drawn to allow p.
  // None ends the turn, so q is needed, and it gives no decision.
  EXPECT_EQ(turn.play({"1", "3", "4", "p", "q"}), std::nullopt);
  const std::string said = turn.lines.transcript();
  EXPECT_NE(said.find("Can't play that card: wrong color or value.\n"), std::string::npos);
  EXPECT_NE(said.find("You must play your blue cards first.\n"), std::string::npos);
  EXPECT_NE(said.find("You have 3 cards. Type a card's number from 1 to 3"), std::string::npos);
  EXPECT_NE(said.find("You can pass only after a draw: d draws a card.\n"), std::string::npos);
  EXPECT_EQ(turn.lines.tones, 2) << "the two refused cards beep, as on the board";

  Turn after;
  after.hand = blueTable(TurnDraw::Took);
  // With the draw already taken a second d is refused and the turn goes on; the capital P then
  // passes, so case does not matter.
  EXPECT_EQ(after.play({"d", "P"}), Decision(Pass{}));
  EXPECT_EQ(after.types(), (std::vector<std::string>{"ask", "refused"}))
      << "after a draw the card drawn was just said: only the question, then the refusal";
}

TEST(TextPlayer, CheatAndSoundToggleAsOnTheBoardAndStayForTheGame) {
  Turn turn;
  // The c key steps through three states: colours only, then full cards, then off. The h comes
  // before the third c, so the table is said again while supercheat is still on.
  turn.play({"c", "c", "s", "h", "c", "q"});
  const std::string said = turn.lines.transcript();
  EXPECT_NE(said.find("Cheat mode on.\nComputer's cards: yellow, wild.\n"), std::string::npos);
  EXPECT_NE(said.find("Supercheat mode on.\nComputer's cards: yellow 5, Wild.\n"),
            std::string::npos);
  EXPECT_NE(said.find("Sound prompt on.\n"), std::string::npos);
  // h says the table again, with the cheat display as it stands.
  EXPECT_NE(said.find("Card in play: blue 4. Computer holds 2 cards.\nComputer's cards: yellow 5, "
                      "Wild.\nYour hand:"),
            std::string::npos);
  EXPECT_NE(said.find("Cheat mode off.\n"), std::string::npos);
  EXPECT_EQ(turn.settings.cheat, CheatShown::Off);
  EXPECT_TRUE(turn.settings.sound);
  EXPECT_EQ(turn.lines.tones, 1) << "sound on beeps once";
}

TEST(TextPlayer, TheColourQuestionTakesAColourOrQuitsAndRefusesTheRest) {
  Table t = blueTable().table;
  t.cardInPlay = code('G', "W");
  HandState hand = HandState::afterPlay(t, Side::Player);
  // A wild just played must leave the hand waiting for a colour. Without that the player would be
  // asked for a card and the script below would mean something else.
  ASSERT_EQ(hand.phase(), Phase::ColourToName);
  TextSettings settings;
  ScriptedLines lines({"3", "purple", "Y"});
  TextPlayer player(lines, lines, settings);
  EXPECT_EQ(player.choose(TableView(hand)), Decision(NameColour{Colour::Yellow}));
  // The question is said once; a refused answer gets the hint alone, and the next line is read
  // straight after it.
  EXPECT_EQ(lines.transcript(),
            "What color? b, g, r or y.\n"
            "Type r for red, g for green, b for blue or y for yellow.\n"
            "Type r for red, g for green, b for blue or y for yellow.\n");
  ScriptedLines ended;
  TextPlayer cut(ended, ended, settings);
  EXPECT_EQ(cut.choose(TableView(hand)), std::nullopt) << "the end of input ends the run";
}

// Random lines: none crashes, and every line the turn does not take is refused once and changes
// nothing, neither the settings nor the hand.
TEST(TextPlayer, RandomLinesNeverCrashAndABadLineChangesNothing) {
  // The seed is fixed and mt19937 gives the same numbers on every platform, so a failing line
  // comes back on the next run.
  std::mt19937 random(11);
  // Mixes the command letters in both cases with digits, control characters and the two bytes of
  // an accented letter, which are picked one at a time and so can arrive as broken UTF-8.
  const std::string alphabet = "0123456789 dpqhcsyngrbPLAYplayDRAW?/\t\x01\x1b[\xc3\xa9~-";
  int refusedLines = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string line;
    // Lengths run from 0 to 8, so the empty line is tried too.
    const int length = static_cast<int>(random() % 9);
    for (int k = 0; k < length; ++k) line += alphabet[random() % alphabet.size()];
    // The parser itself sorts the lines; the turn must then agree with it about which ones to
    // refuse.
    const bool bad = readAnswer(line, Question::Turn).kind == Answer::Kind::Unknown;
    Turn turn;
    const HandState before = turn.hand;
    turn.play({line, "q"});
    // Holds for the good lines as well: choose returns a decision such as Draw but does not carry
    // it out, so the hand keeps its three cards.
    EXPECT_EQ(turn.hand.table.player.count, before.table.player.count);
    if (!bad) continue;
    ++refusedLines;
    SCOPED_TRACE("\"" + line + "\"");
    EXPECT_EQ(turn.decision, std::nullopt) << "only the q ended the turn";
    EXPECT_EQ(turn.types(), (std::vector<std::string>{"table", "hand", "ask", "refused"}));
    EXPECT_EQ(turn.settings.cheat, CheatShown::Off);
    EXPECT_FALSE(turn.settings.sound);
  }
  // Without this the loop could pass while checking nothing, if the parser came to accept nearly
  // everything.
  EXPECT_GT(refusedLines, 1000) << "the random lines are mostly nonsense";
}

// The hand's events, said by the presenter: the board's pauses around the computer's moves, none
// after the player's own; a penalty announced once, the player's penalty cards each said.
TEST(TextPresenter, SaysEachEventWithTheBoardsPauses) {
  Table t = blueTable().table;
  // Replaces the computer's two cards, with the blue Draw Two in slot 1 so that Play{1} plays it
  // and one card is left.
  testing::give(t.computer, {code('B', "D2"), code('Y', "5")});
  HandState hand = HandState::at(t, Side::Computer);
  ScriptedLines lines;
  TextPresenter presenter(lines, true);
  ASSERT_EQ(hand.toMove(), Side::Computer);
  presenter.show(hand, hand.apply(Play{1, std::nullopt}));
  EXPECT_EQ(lines.transcript(), "Computer plays blue Draw Two and has 1 card left.\n");
  EXPECT_NEAR(lines.pausedSeconds, 2.9 + 1.0, 1e-9) << "the animation's wait, then a second";
  // The penalty: the player draws two cards, each said; the message once, a second per card.
  ASSERT_EQ(hand.phase(), Phase::Penalty);
  std::string penalty;
  // The pauses and messages so far are marked here, so that the checks below count the penalty
  // alone.
  const double before = lines.pausedSeconds;
  const std::size_t said = lines.said.size();
  while (hand.phase() == Phase::Penalty) presenter.show(hand, hand.apply(Draw{}));
  for (std::size_t i = said; i < lines.said.size(); ++i) penalty += lines.said[i].text + "\n";
  EXPECT_EQ(penalty.substr(0, penalty.find('\n') + 1), "You must draw two cards.\n");
  // Three lines in all: the announcement and one for each of the two cards. A repeated
  // announcement would make it four.
  EXPECT_EQ(std::count(penalty.begin(), penalty.end(), '\n'), 3);
  EXPECT_NE(penalty.find("You draw "), std::string::npos);
  // Comes to 4.0 seconds: 1.5 for each of the two cards and 1.0 once. The tolerance is there
  // because the seconds are summed in floating point.
  EXPECT_NEAR(lines.pausedSeconds - before, 2 * (1.0 + 0.5) + 1.0, 1e-9);

  ScriptedLines quiet;
  TextPresenter page(quiet, false);
  // The same table and the same play as at the start, so the pause flag is the only thing that
  // differs.
  HandState again = HandState::at(t, Side::Computer);
  page.show(again, again.apply(Play{1, std::nullopt}));
  EXPECT_EQ(quiet.pausedSeconds, 0) << "the page's board pauses; its sentences do not";
  EXPECT_EQ(quiet.said.size(), 1u);
}

}  // namespace
}  // namespace telva
