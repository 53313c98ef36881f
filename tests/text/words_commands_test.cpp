// Cards and hands in words, the commands read at each question, and the JSON the messages make.

#include <gtest/gtest.h>

#include "support/game_fixture.hpp"
#include "text/commands.hpp"
#include "text/text_out.hpp"
#include "text/words.hpp"

namespace telva {
namespace {

using testing::code;
using Kind = Answer::Kind;

// Pins the text layer at its three edges: cards and hands turned into words, typed lines turned
// into answers, and messages turned into JSON or plain text. Each check passes literal input to a
// function and compares the result, so the tests need no game in progress and can run in any
// order. The expected strings are exact, down to case and punctuation.
TEST(Words, EveryFaceHasItsName) {
  const struct {
    CardCode card;
    const char* words;
  } cases[] = {{code('R', "7"), "red 7"},           {code('B', "0"), "blue 0"},
               {code('G', "S"), "green Skip"},      {code('Y', "R"), "yellow Reverse"},
               {code('B', "D2"), "blue Draw Two"},  {code('G', "W"), "Wild"},
               {code('R', "WD4"), "Wild Draw Four"}};
  for (const auto& c : cases) EXPECT_EQ(cardWords(c.card), c.words);
  // Code 0 is no card and gives empty words.
  EXPECT_EQ(cardWords(0), "");
}

TEST(Words, HandsNumberedAndListed) {
  HandCards hand;
  // The wild carries a colour letter in its code, but its words never mention it.
  testing::give(hand, {code('R', "8"), code('B', "W"), code('G', "S")});
  EXPECT_EQ(numberedHand(hand), "1 red 8, 2 Wild, 3 green Skip");
  // With false only the colours are told, and a wild is just "wild"; with true each card gets its
  // full words. The numbers appear only in the numbered form.
  EXPECT_EQ(listedHand(hand, false), "red, wild, green");
  EXPECT_EQ(listedHand(hand, true), "red 8, Wild, green Skip");
  EXPECT_EQ(numberedHand(HandCards{}), "no cards");
  EXPECT_EQ(cardCount(1), "1 card");
  EXPECT_EQ(cardCount(7), "7 cards");
}

// The slot matters only in Play rows; the others leave it at 0 and it is not compared.
struct AnswerCase {
  const char* line;
  Question question;
  Kind kind;
  int slot = 0;
};

TEST(Commands, EachQuestionTakesItsWordsInAnyCase) {
  // The question decides what a line means: q quits at a turn but answers no at PlayAgain, and an
  // empty line is yes there but unknown at a turn. Slots are read without knowing the hand, so 12
  // is accepted here and the player must check it against the cards held.
  const AnswerCase cases[] = {
      {"3", Question::Turn, Kind::Play, 3},
      {"  play 12 ", Question::Turn, Kind::Play, 12},
      {"PLAY  2", Question::Turn, Kind::Play, 2},
      {"d", Question::Turn, Kind::Draw},
      {"Draw", Question::AfterDraw, Kind::Draw},  // refused there by the player, with why
      {"P", Question::AfterDraw, Kind::Pass},
      {"pass", Question::Turn, Kind::Pass},
      {"h", Question::Turn, Kind::Hand},
      {"?", Question::AfterDraw, Kind::Help},
      {"help", Question::Colour, Kind::Help},
      {"C", Question::Turn, Kind::Cheat},
      {"s", Question::Turn, Kind::Sound},
      {"q", Question::Turn, Kind::Quit},
      {"QUIT", Question::Colour, Kind::Quit},
      {"y", Question::PlayAgain, Kind::Yes},
      {"", Question::PlayAgain, Kind::Yes},  // as Enter on the board
      {"No", Question::PlayAgain, Kind::No},
      {"q", Question::PlayAgain, Kind::No},
      {"r", Question::Colour, Kind::Colour},
      {"Yellow", Question::Colour, Kind::Colour},
      // Not taken.
      {"", Question::Turn, Kind::Unknown},
      {"0", Question::Turn, Kind::Unknown},
      {"-1", Question::Turn, Kind::Unknown},
      {"1000", Question::Turn, Kind::Unknown},
      {"3x", Question::Turn, Kind::Unknown},
      {"play", Question::Turn, Kind::Unknown},
      {"y", Question::Turn, Kind::Unknown},
      {"3", Question::Colour, Kind::Unknown},
      {"d", Question::Colour, Kind::Unknown},
      {"purple", Question::Colour, Kind::Unknown},
      {"yes please", Question::PlayAgain, Kind::Unknown},
      {"d\x1b[A", Question::Turn, Kind::Unknown},
  };
  for (const AnswerCase& c : cases) {
    // Names the line in any failure, since all cases share the same expectations.
    SCOPED_TRACE(std::string("\"") + c.line + "\"");
    const Answer a = readAnswer(c.line, c.question);
    EXPECT_EQ(a.kind, c.kind);
    if (c.kind == Kind::Play) {
      EXPECT_EQ(a.slot, c.slot);
    }
  }
  // The table compares only the kind, so which colour was read is checked here.
  EXPECT_EQ(readAnswer("Yellow", Question::Colour).colour, Colour::Yellow);
  EXPECT_EQ(readAnswer("b", Question::Colour).colour, Colour::Blue);
  // Far too many digits for an integer type: the line must be unknown, not wrap round to some
  // slot.
  EXPECT_EQ(readAnswer(std::string(5000, '1'), Question::Turn).kind, Kind::Unknown);
}

TEST(Commands, TheRefusalSaysWhatTheQuestionTakes) {
  EXPECT_EQ(acceptedAt(Question::Turn, 7),
            "Type a card's number from 1 to 7 to play it, d to draw, h to hear your hand, ? for "
            "help, or q to quit.");
  // With a single card the range shrinks to "Type 1", not "from 1 to 1".
  EXPECT_EQ(acceptedAt(Question::AfterDraw, 1).rfind("Type 1 to play it, p to pass", 0), 0u);
  EXPECT_EQ(acceptedAt(Question::Colour, 0),
            "Type r for red, g for green, b for blue or y for yellow.");
}

TEST(Json, StringsAreEscapedAndFieldsKeepTheirOrder) {
  // A newline has a short JSON escape, while the control byte 1 needs the four-digit form.
  EXPECT_EQ(jsonString("a \"b\" \\ c\n\x01"), "\"a \\\"b\\\" \\\\ c\\n\\u0001\"");
  Message m{"draw", "You draw red 5."};
  m.fields.text("side", "you")
      .number("slot", 8)
      .boolean("penalty", false)
      .texts("legal", {"1", "draw"});
  // The type comes first and the text last, with the added fields between them in the order of the
  // calls.
  EXPECT_EQ(formatMessage(m, TextForm::Json),
            "{\"type\":\"draw\",\"side\":\"you\",\"slot\":8,\"penalty\":false,"
            "\"legal\":[\"1\",\"draw\"],\"text\":\"You draw red 5.\"}");
  EXPECT_EQ(formatMessage(m, TextForm::Plain), "You draw red 5.");
  // Without fields there must be no stray comma between type and text.
  EXPECT_EQ(formatMessage(Message{"end", "x"}, TextForm::Json),
            "{\"type\":\"end\",\"text\":\"x\"}");
}

}  // namespace
}  // namespace telva
