// The saved run as text: every state the recorded reference runs reach at a decision is written,
// read back as the same run (written again, the same bytes) and plays on alike; a text that is
// damaged, cut short, of a later version, of another deck or of a state no play reaches is
// refused with its reason.

#include "game/saved_run.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/record.hpp"
#include "rules/deck.hpp"
#include "support/play_alike.hpp"
#include "support/reference_runs.hpp"

namespace telva {
namespace {

// A run in its third game, some moves into the hand, against the strong computer with a state
// of its own that holds every kind of byte.
SavedRun midHand() {
  SavedRun s;
  s.run.random.seed(20260102);
  dealGame(s.run.hand.table, s.run.random);
  // The deal fills only the table, so the hand is built anew around that table with the player to
  // move. The temporary is finished before the assignment replaces the hand it was read from.
  s.run.hand = HandState(s.run.hand.table, Side::Player);
  std::uint64_t choices = 3;
  // At least 15 actions are played, and then more until the hand stands at Phase::Move, unless it
  // ends first. If the 15th leaves another phase, a 16th follows, and so on. The damaged texts
  // below count on moves already made.
  for (int i = 0; (i < 15 || s.run.hand.phase() != Phase::Move) && !s.run.hand.over(); ++i)
    s.run.hand.apply(testing::someAction(s.run.hand, choices, 0.3));
  // These numbers have to agree with one another, because the reader refuses a tally that does not
  // add up. Two cases below spoil it on purpose, with playerWins at 5 and playerTotal at 1401.
  s.run.tally = Tally{3, 17, 17, 40, 1, 1};
  s.run.settings = Settings{true, false, true, Cheat::ByColour};
  s.computer = ComputerPlay::Strong;
  s.began = "2026-01-02";
  // A blank, a dash, a line end, a percent sign, a control byte and a byte above 127. A zero byte
  // cannot stand here, since it would end the literal; it has its own case in the byte-for-byte
  // test.
  s.computerState = std::string("seed 42 -\n%\x01\xff");
  return s;
}

// The checksum line made to fit what is above it: for texts changed on purpose, to show that the
// reader refuses them for what they say and not only for their checksum.
std::string resealed(std::string text) {
  // Everything from the last checksum line on is dropped, and the line end before it stays because
  // the sum covers it. The text must have such a line: without one, npos + 1 wraps to 0 and
  // nothing is left.
  const std::size_t last = text.rfind("\nchecksum ");
  text.resize(last + 1);
  // The 64-bit FNV-1a hash, worked out here apart from the writer. It has to stay the same sum the
  // reader checks, or every resealed text would be refused for its checksum and the checks behind
  // it would go untested.
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : text) {
    // Where char is signed, a byte above 127 would otherwise widen to a negative number and flip
    // the upper bits of the hash too.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  char sum[32];
  // Sixteen digits with leading zeros. With the word, the blank, the line end and the closing zero
  // that makes 27 bytes, which fit in sum.
  std::snprintf(sum, sizeof sum, "checksum %016llx\n", static_cast<unsigned long long>(h));
  return text + sum;
}

// `text` with the first line beginning with `key` put as `line`.
std::string withLine(const std::string& text, const std::string& key, const std::string& line) {
  // The line end put before the key keeps it from matching inside a line, so the text's very first
  // line cannot be found. A key that is missing gives 0 and would replace that first line instead.
  // The old line end is kept, so `line` is given without one.
  const std::size_t at = text.find("\n" + key) + 1;
  const std::size_t end = text.find('\n', at);
  return text.substr(0, at) + line + text.substr(end);
}

// The whole line, key included and line end left off: for "deck " the card codes begin at index 5.
std::string lineOf(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("\n" + key) + 1;
  return text.substr(at, text.find('\n', at) - at);
}

// EXPECT rather than ASSERT, so that one failure shows every part that differs.
void expectSameRun(const SavedRun& a, const SavedRun& b) {
  EXPECT_EQ(a.run.hand.parts(), b.run.hand.parts());
  EXPECT_EQ(a.run.random, b.run.random);
  EXPECT_EQ(a.run.settings, b.run.settings);
  EXPECT_EQ(a.run.tally, b.run.tally);
  EXPECT_EQ(a.computer, b.computer);
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.began, b.began);
  EXPECT_EQ(a.computerState, b.computerState);
}

TEST(SavedRun, ARunIsReadBackWholeAndWrittenAgainTheSame) {
  const SavedRun s = midHand();
  const std::string text = formatSavedRun(s);
  const ParsedSavedRun back = parseSavedRun(text);
  ASSERT_EQ(back.kind, ParsedSavedRun::Kind::Read) << back.problem;
  expectSameRun(back.saved, s);
  // Equal bytes also catch a difference in something expectSameRun does not compare.
  EXPECT_EQ(formatSavedRun(back.saved), text);
  EXPECT_EQ(text.rfind("# TELVA's run under way", 0), 0u);
  EXPECT_EQ(lineOf(text, "version"), "version 1");
  // Letters and digits stand as they are; the other bytes of this state become % and two capital
  // hex digits, so the blank is %20 and the line end %0A, and the state stays on one line.
  EXPECT_EQ(lineOf(text, "computer-state"), "computer-state seed%2042%20%2D%0A%25%01%FF");
  // The random source goes on from where it stood.
  SavedRun a = s, b = back.saved;
  // Drawn from copies, because next() moves the source on and the two runs are still needed below.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.run.random.next(), b.run.random.next());
  // An empty string means both hands played on alike; otherwise it tells where they parted.
  EXPECT_EQ(testing::playOnAlike(s.run.hand, back.saved.run.hand, 7), "");
}

TEST(SavedRun, TheComputersOwnStateIsKeptByteForByte) {
  // The zero byte is made by count, as the literal "\0" would give an empty string. The blank, tab
  // and line ends are bytes that would break up the line if written bare.
  for (const std::string& state :
       {std::string(), std::string("-"), std::string("%"), std::string(1, '\0'),
        std::string("a b\tc\r\n"), std::string(300, '\x80')}) {
    SavedRun s = midHand();
    s.computerState = state;
    const ParsedSavedRun back = parseSavedRun(formatSavedRun(s));
    ASSERT_EQ(back.kind, ParsedSavedRun::Kind::Read) << back.problem;
    EXPECT_EQ(back.saved.computerState, state);
  }
}

// Every cut of the text is refused, and so is every byte changed: never half a run.
TEST(SavedRun, EveryCutAndEveryChangedByteIsRefused) {
  const std::string text = formatSavedRun(midHand());
  for (std::size_t size = 0; size < text.size(); ++size) {
    const ParsedSavedRun p = parseSavedRun(text.substr(0, size));
    // The last cut lacks nothing but the final line end and must still be refused. A cut must also
    // never pass for a later version.
    ASSERT_EQ(p.kind, ParsedSavedRun::Kind::Damaged) << "cut at " << size;
    ASSERT_FALSE(p.problem.empty());
  }
  for (std::size_t at = 0; at < text.size(); at += 7) {
    std::string changed = text;
    // Flipping this bit turns one printable character into another, such as '1' into '5', so the
    // change need not look odd.
    changed[at] = static_cast<char>(changed[at] ^ 0x04);
    // Not Read is all that is asked here: a version line changed from 1 to 5 would rightly be told
    // as Later, not Damaged.
    ASSERT_NE(parseSavedRun(changed).kind, ParsedSavedRun::Kind::Read) << "byte " << at;
  }
}

TEST(SavedRun, DamagedTextsAreRefusedWithTheirReason) {
  const SavedRun base = midHand();
  const std::string text = formatSavedRun(base);
  const std::string deck = lineOf(text, "deck ");
  // The first code after "deck ", up to the next blank: "deck 57 3 ..." gives "57". It is put at
  // the deck's end below to make a card appear twice.
  const std::string firstCard = deck.substr(5, deck.find(' ', 5) - 5);
  struct Case {
    const char* what;
    std::function<std::string()> make;
    const char* said;
  };
  // Written as a run with one thing changed, the checksum made to fit: refused for what it says.
  const auto changedRun = [&](std::function<void(SavedRun&)> change) {
    // The inner function copies the base run and the change, since `change` is gone by the time
    // the table's loop calls it.
    return [=] {
      SavedRun s = base;
      change(s);
      return formatSavedRun(s);
    };
  };
  const auto changedLine = [&](std::string key, std::string line) {
    return [=] { return resealed(withLine(text, key, line)); };
  };
  // Each text is made when its case runs, and `said` is a piece of the reason expected. Cases
  // meant for a check behind the checksum go through changedLine, changedRun or resealed; the
  // others leave the sum alone on purpose.
  const std::vector<Case> cases = {
      {"empty", [] { return std::string(); }, "it is empty"},
      {"no line's end", [&] { return text.substr(0, text.size() - 1); }, "cut short"},
      {"cut at a line's end", [&] { return text.substr(0, text.find("\nseen ") + 1); },
       "cut short"},
      {"a byte changed",
       [&] {
         // Flipping the lowest bit turns a digit into its neighbour, 6 into 7 or 8 into 9, so the
         // line still holds a number and the checksum alone can tell.
         std::string t = text;
         t[t.find("next ") + 5] ^= 1;
         return t;
       },
       "checksum does not match"},
      {"the lifetime record", [] { return formatRecord(Record{}); }, "not a saved run"},
      {"far too large", [] { return std::string(kLargestSavedRunBytes + 1, '\n'); },
       "far too large"},
      {"no version", changedLine("version", "versio 1"), "no version line"},
      {"version zero", changedLine("version", "version 0"), "version is not a number"},
      {"Windows line ends",
       [&] {
         std::string t;
         for (const char c : text) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return t;
       },
       "not a saved run"},
      {"a line more",
       [&] { return resealed(text.substr(0, text.rfind("checksum")) + "x 1\nchecksum 0\n"); },
       "lines past its end"},
      {"a field out of order", changedLine("next", "nxt 16"), "is not its next"},
      {"a double blank", changedLine("wins", "wins  1 1"), "damaged"},
      {"a leading zero", changedLine("game", "game 03"), "out of range"},
      {"a sign", changedLine("game", "game +3"), "out of range"},
      {"a date that is none", changedLine("began", "began 2026-13-02"), "no date"},
      {"an unknown computer", changedLine("against", "against clever"), "damaged"},
      {"an unknown stage", changedLine("stage", "stage title"), "damaged"},
      {"a setting of 2", changedLine("settings", "settings fast 2 marks 0 sound 1 cheat colour"),
       "damaged"},
      {"a random source with a word short",
       [&] {
         // The first word begins at index 7, so the search from 8 stops at the blank after it and
         // the line keeps that one word.
         const std::string r = lineOf(text, "random ");
         return resealed(withLine(text, "random ", r.substr(0, r.find(' ', 8))));
       },
       "random source"},
      {"a random source all zeros",
       [&] {
         std::string r = "random";
         for (std::size_t i = 0; i < 312; ++i) r += " 0";
         return resealed(withLine(text, "random ", r + " 312"));
       },
       "random source"},
      {"a half-escaped computer's state", changedLine("computer-state", "computer-state ab%4"),
       "computer's state"},
      {"an escape of a plain byte", changedLine("computer-state", "computer-state %41"),
       "computer's state"},
      {"a deck of 107 codes", changedLine("deck", deck.substr(0, deck.rfind(' '))),
       "deck is not the game's"},
      {"a code past the deck", changedLine("deck", "deck 109" + deck.substr(deck.find(' ', 5))),
       "deck is not the game's"},
      {"a card twice in the deck",
       changedLine("deck", deck.substr(0, deck.rfind(' ')) + " " + firstCard),
       "deck is not the game's"},
      {"a hand of 29", changedLine("player-hand", [] {
         // The count and the number of cards agree, so the size of the hand is what is refused,
         // not a mismatch as in the next case.
         std::string line = "player-hand 29";
         for (int i = 1; i <= 29; ++i) line += " " + std::to_string(i);
         return line;
       }()),
       "out of range"},
      {"a hand's count and cards that differ",
       changedLine("player-hand", lineOf(text, "player-hand") + " 5"), "damaged"},
      {"a card twice, 109 cards",
       changedRun([](SavedRun& s) {
         HandCards& h = s.run.hand.table.player;
         // Cards are held from index 1, so the count goes up first and the new last place gets a
         // copy of the computer's first card.
         h.cards[++h.count] = s.run.hand.table.computer.cards[1];
       }),
       "do not add up"},
      {"a card missing, 107 cards",
       changedRun([](SavedRun& s) { s.run.hand.table.player.cards[s.run.hand.table.player.count--] = 0; }),
       "do not add up"},
      {"a colour that is none", changedLine("named", "named X"), "no colour"},
      {"a played card twice in its line",
       changedLine("played", lineOf(text, "played") + " 1:1"), "cards played"},
      {"a phase that cannot be", changedLine("turn", "turn player after-draw none"),
       "draw does not fit"},
      {"no phase at all", changedLine("turn", "turn player dreaming none"), "phase cannot be"},
      {"a penalty of five", changedLine("penalty", "penalty 0 5"), "out of range"},
      {"a penalty outside one", changedLine("penalty", "penalty 2 2"), "penalty does not fit"},
      {"more moves than lines", changedLine("seen", "seen 100000"), "out of range"},
      {"a move of no kind",
       [&] {
         // Skips the "seen" line to reach the first move's line and spoils its second character.
         // This needs a hand with at least one move, which midHand gives.
         const std::size_t at = text.find("\nseen ");
         const std::size_t move = text.find('\n', at + 1) + 1;
         std::string t = text;
         t[move + 1] = 'Z';
         return resealed(t);
       },
       "no move of the hand"},
      {"a hand whose record is lost",
       changedRun([](SavedRun& s) {
         // The new hand has the same table and side to move, but its record starts empty, so
         // nothing accounts for the cards already played.
         s.run.hand = HandState(s.run.hand.table, s.run.hand.toMove());
       }),
       "record of the hand"},
      {"play again mid-hand", changedRun([](SavedRun& s) { s.stage = RunStage::PlayAgain; }),
       "before the hand is over"},
      {"games that do not add up",
       changedRun([](SavedRun& s) { s.run.tally.playerWins = 5; }), "games do not add up"},
      {"totals past any hand",
       changedRun([](SavedRun& s) { s.run.tally.playerTotal = 1401; }), "totals do not add up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ParsedSavedRun p = parseSavedRun(c.make());
    EXPECT_EQ(p.kind, ParsedSavedRun::Kind::Damaged);
    EXPECT_NE(p.problem.find(c.said), std::string::npos) << p.problem;
  }
}

TEST(SavedRun, ALaterVersionIsToldApartFromDamage) {
  const std::string text = formatSavedRun(midHand());
  // A later TELVA may write anything after its version line: it is not read, nor checked.
  const ParsedSavedRun later =
      parseSavedRun(withLine(text, "version", "version 2") + "something new\n");
  EXPECT_EQ(later.kind, ParsedSavedRun::Kind::Later);
  EXPECT_EQ(later.problem, "2");
}

// A run at "Play again?": its hand over and in the tally.
TEST(SavedRun, ARunAtPlayAgainHasItsHandInTheTally) {
  SavedRun s = midHand();
  std::uint64_t choices = 11;
  while (!s.run.hand.over()) s.run.hand.apply(testing::someAction(s.run.hand, choices, 0.0));
  s.stage = RunStage::PlayAgain;
  // Scored only once the hand is over, as the reader wants a run at this stage to carry its hand's
  // result in the tally.
  scoreInto(s.run.tally, resultOf(s.run.hand));
  const ParsedSavedRun back = parseSavedRun(formatSavedRun(s));
  ASSERT_EQ(back.kind, ParsedSavedRun::Kind::Read) << back.problem;
  expectSameRun(back.saved, s);

  // The two halves of the rule: a finished hand whose score does not match is refused at
  // PlayAgain, and a finished hand is refused at InHand.
  SavedRun unscored = s;
  unscored.run.tally.handScore += 1;
  EXPECT_NE(parseSavedRun(formatSavedRun(unscored)).problem.find("not in its tally"),
            std::string::npos);
  SavedRun inHand = s;
  inHand.stage = RunStage::InHand;
  EXPECT_EQ(parseSavedRun(formatSavedRun(inHand)).problem, "its hand is over but not scored");
}

// Every state the reference runs reach while the game waits for the player: written, read back
// the same, written again the same bytes, and played on alike. In shards, so that CTest runs them
// side by side.
class SavedReferenceRuns : public ::testing::TestWithParam<int> {};

TEST_P(SavedReferenceRuns, EveryStateAtADecisionRoundTripsAndPlaysOn) {
  constexpr int kShards = 8;
  long states = 0, playAgain = 0, longest = 0;
  for (const testing::ReferenceRun& run : testing::referenceRuns()) {
    // Each run belongs to one shard by its seed: seed 21 goes to shard 5.
    if (static_cast<int>(run.seed % kShards) != GetParam()) continue;
    std::string failure;
    // An ASSERT in here would leave only the callback and let the run play on. The first failure
    // is kept as text instead, later states are skipped, and the test stops after the run.
    testing::playReferenceRun(run, nullptr, [&](const GameState& state, bool again) {
      if (!failure.empty() || state.tally.gameNumber < 1) return;  // the title
      SavedRun s;
      s.run = state;
      s.computer = run.strong ? ComputerPlay::Strong : ComputerPlay::Classic;
      s.stage = again ? RunStage::PlayAgain : RunStage::InHand;
      s.began = "2026-01-02";
      // The counter gives each state of the strong computer a different text, with a blank that
      // has to be escaped; the classic one covers the empty state.
      s.computerState = run.strong ? "strong " + std::to_string(states) : "";
      const std::string text = formatSavedRun(s);
      const ParsedSavedRun back = parseSavedRun(text);
      const std::string where = "seed " + std::to_string(run.seed) + ", game " +
                                std::to_string(state.tally.gameNumber) + ", move " +
                                std::to_string(state.hand.seen().size()) + ": ";
      // From the plainest fault to the subtlest, so the message names the first thing that went
      // wrong: refused, other bytes, other state, other play.
      if (back.kind != ParsedSavedRun::Kind::Read) {
        failure = where + back.problem;
      } else if (formatSavedRun(back.saved) != text) {
        failure = where + "written again it differs";
      } else if (!(back.saved.run.hand.parts() == state.hand.parts()) ||
                 !(back.saved.run.random == state.random) || !(back.saved.run.tally == state.tally) ||
                 !(back.saved.run.settings == state.settings)) {
        failure = where + "read back it differs";
      } else {
        // The seed and the count give each state its own choices: seed 11 at state 4 plays on from
        // 1445.
        failure = testing::playOnAlike(state.hand, back.saved.run.hand, run.seed * 131 + states, 100);
        if (!failure.empty()) failure = where + failure;
      }
      ++states;
      playAgain += again;
      longest = std::max<long>(longest, static_cast<long>(text.size()));
    });
    ASSERT_EQ(failure, "");
  }
  // Holds for each shard by itself, so a new split or new seeds must leave every shard a run that
  // reaches "Play again?".
  EXPECT_GT(playAgain, 0);
  std::cout << "[ saved    ] " << states << " states (" << playAgain
            << " at \"Play again?\") round-tripped, the longest text " << longest << " bytes\n";
}

// The range must match kShards: with fewer values, the runs of the shards left out would be
// skipped without a failure.
INSTANTIATE_TEST_SUITE_P(Shards, SavedReferenceRuns, ::testing::Range(0, 8));

}  // namespace
}  // namespace telva
