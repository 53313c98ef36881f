// Drawing a card for either side, the renewal of the deck, and taking a played card out of a hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/deck.hpp"
#include "console/faults.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::TestGame;

// 22 characters of text and 40 blanks: the line covers 62 columns, so the blanks wipe what an
// earlier, longer message left there.
const std::string kDrawLine = "Drawing a card . . . ." + std::string(40, ' ');

// A dealt game from a fixed seed, with the draw pile starting at slot 16.
void dealGame(TestGame& g, std::uint64_t seed = 5) {
  // Seed before shuffling, or the order of the deck would not be repeatable.
  g.con.seedRandom(seed);
  buildDeck(g.state.deck);
  shuffleDeck(g.ctx, g.state.deck, kDeckSize);
  dealHands(g.ctx, g.state.playerHand, g.state.computerHand);
  // Slots 16 to 108 leave 93 cards to draw, so the 94th draw is the first that needs a renewal.
  g.state.nextDeckIndex = 16;
}

void fillHand(Hand& hand, std::int16_t& count) {
  // Each code equals its slot number, so after a removal a card still tells which slot it came
  // from.
  for (int i = 1; i <= kHandCapacity; ++i) hand[i] = static_cast<CardCode>(i);
  count = kHandCapacity;
}

// Every cell of columns [from, from + text.size()) of a row shows the text in colour fg on black.
void expectText(const Screen& screen, int row, int from, const std::string& text, int fg) {
  EXPECT_EQ(screen.textAt(row, from, static_cast<int>(text.size())), text);
  // The blanks are checked for colour too, which shows that they were written as part of the line.
  for (int c = from; c < from + static_cast<int>(text.size()); ++c) {
    EXPECT_EQ(screen.at(row, c).fg, fg) << "row " << row << " column " << c;
    EXPECT_EQ(screen.at(row, c).bg, 0) << "row " << row << " column " << c;
  }
}

struct SideCase {
  const char* what;
  // The code under test goes by playersTurn; toPlayer tells the test which hand to look at. They
  // are kept apart so that the checks do not depend on the values of the flag.
  std::int16_t playersTurn;
  bool toPlayer;
  int fg;
};

TEST(DrawCard, GivesTheNextCardToTheSideWhoseTurnItIs) {
  const SideCase cases[] = {
      {"the player, in yellow", kTrue, true, color::kYellow},
      {"the computer, in light cyan", kFalse, false, color::kLightCyan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame g;
    dealGame(g);
    g.state.playersTurn = c.playersTurn;
    // A copy, not a reference: it has to keep the old cards so that a change to the wrong hand
    // shows.
    const Hand otherBefore = c.toPlayer ? g.state.computerHand : g.state.playerHand;
    const CardCode next = g.state.deck[16];
    // An arbitrary place away from the message row. The draw writes its line there and must then
    // put the cursor back.
    g.con.setCursor(9, 23);

    EXPECT_TRUE(drawCard(g.ctx));

    const Hand& hand = c.toPlayer ? g.state.playerHand : g.state.computerHand;
    EXPECT_EQ(c.toPlayer ? g.state.playerCount : g.state.computerCount, 8);
    EXPECT_EQ(c.toPlayer ? g.state.computerCount : g.state.playerCount, 7);
    EXPECT_EQ(hand[8], next);
    EXPECT_EQ(c.toPlayer ? g.state.computerHand : g.state.playerHand, otherBefore);
    EXPECT_EQ(g.state.nextDeckIndex, 17);

    ASSERT_EQ(g.timeline(), (std::vector<std::string>{"W0.5"}));
    // The frame logged with the wait is the screen as the player saw it during the pause, so the
    // line is checked there and not on the final screen.
    expectText(g.logOf(LogEntry::Kind::Wait)[0].frame, kMessageRow, 1, kDrawLine, c.fg);
    EXPECT_TRUE(g.logOf(LogEntry::Kind::Tone).empty());
    EXPECT_EQ(g.con.cursorRow(), 9);
    EXPECT_EQ(g.con.cursorColumn(), 23);
    EXPECT_EQ(g.con.screen().foreground(), color::kLightGrey);
    EXPECT_EQ(g.con.screen().background(), color::kBlack);
  }
}

TEST(DrawCard, ACursorPastTheEndOfARowComesBackWhereTheNextCharacterWouldGo) {
  TestGame g;
  dealGame(g);
  // Ten characters from column 71 leave the cursor at column 81, one past the row. Restoring it to
  // column 80 would let the next character overwrite the 9, while the right restore puts the x at
  // row 6, column 1.
  g.con.setCursor(5, 71);
  g.con.putText("0123456789");  // ends in column 80
  ASSERT_EQ(g.con.cursorColumn(), 81);
  drawCard(g.ctx);
  EXPECT_EQ(g.con.cursorRow(), 5);
  EXPECT_EQ(g.con.cursorColumn(), 81);
  g.con.putText("x");
  EXPECT_EQ(g.text(6, 1, 1), "x");
  EXPECT_EQ(g.text(5, 71, 10), "0123456789");
}

// Draws every card of the pile for the player, each played away again so the hand never fills.
void drawThePile(TestGame& g) {
  g.state.playersTurn = kTrue;
  for (int i = 16; i <= kDeckSize; ++i) {
    ASSERT_EQ(g.state.nextDeckIndex, i);
    ASSERT_TRUE(drawCard(g.ctx));
    ASSERT_EQ(g.state.playerHand[g.state.playerCount], g.state.deck[i]);
    // Removal goes by the card in play and the cursor's slot, so both must point at the card just
    // drawn. The count is then back where it was before the draw.
    g.state.cardInPlay = g.state.playerHand[g.state.playerCount];
    g.state.cursorIndex = g.state.playerCount;
    removeFromPlayerHand(g.ctx, g.state.playerHand);
  }
}

TEST(DrawCard, TheNinetyFourthDrawBringsInANewDeck) {
  // The renewal is expected to be the same in both sound modes, its logged tone included.
  for (std::int16_t sound : {kFalse, kTrue}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    TestGame g;
    dealGame(g);
    g.state.soundMode = sound;
    drawThePile(g);
    // Taking the last card only moves the index to 109. The renewal waits for the next draw.
    EXPECT_EQ(g.state.nextDeckIndex, kDeckSize + 1);
    EXPECT_TRUE(g.logOf(LogEntry::Kind::Tone).empty()) << "no renewal before the 94th draw";

    // Drops the 93 earlier draws from the log, so that the tones and waits below belong to the
    // 94th alone.
    g.backend.clearLog();
    g.con.setCursor(1, 1);
    // A full row of Z makes a blanked column differ from one that was left alone.
    g.con.putText(std::string(80, 'Z'));
    g.con.setCursor(4, 12);
    ASSERT_TRUE(drawCard(g.ctx));  // the 94th

    const auto tones = g.logOf(LogEntry::Kind::Tone);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].freqHz, 220);
    EXPECT_EQ(tones[0].ticks, 1);
    // Two seconds for the notice, then the usual half second for the draw itself.
    ASSERT_EQ(g.timeline(), (std::vector<std::string>{"W2", "W0.5"}));

    const auto waits = g.logOf(LogEntry::Kind::Wait);
    const Screen& notice = waits[0].frame;
    expectText(notice, 1, 1, "Bringing in a new deck . . . .", color::kLightMagenta);
    // The notice fills columns 1 to 30 and its blanks 31 to 65, so the Z's survive from column 66
    // on.
    EXPECT_EQ(notice.textAt(1, 31, 35), std::string(35, ' '));
    EXPECT_EQ(notice.textAt(1, 66, 15), std::string(15, 'Z')) << "only 65 columns are blanked";

    // The notice is gone again and the header is back between columns 17 and 59.
    EXPECT_EQ(g.text(1, 17, 43), "-----      T    E    L    V    A      -----");
    // The header covers only columns 17 to 59. On either side of it the blanks left by the erased
    // notice remain, up to column 65.
    EXPECT_EQ(g.text(1, 1, 16), std::string(16, ' '));
    EXPECT_EQ(g.text(1, 60, 6), std::string(6, ' '));
    EXPECT_EQ(g.text(1, 66, 15), std::string(15, 'Z'));
    EXPECT_EQ(g.row(1).find("Bringing"), std::string::npos);
    expectText(waits[1].frame, kMessageRow, 1, kDrawLine, color::kYellow);

    // The deck was not reshuffled: the draw took slot 1 of the same order.
    EXPECT_EQ(g.state.playerHand[g.state.playerCount], g.state.deck[1]);
    // Slot 1 is used up by this same draw, so the index stands at 2 and not at 1.
    EXPECT_EQ(g.state.nextDeckIndex, 2);
    EXPECT_EQ(g.con.cursorRow(), 4);
    EXPECT_EQ(g.con.cursorColumn(), 12);

    // One more draw shows that the renewal happens once: no second notice, and the next slot in
    // order.
    g.backend.clearLog();
    drawCard(g.ctx);
    EXPECT_EQ(g.state.playerHand[g.state.playerCount], g.state.deck[2]);
    EXPECT_EQ(g.state.nextDeckIndex, 3);
    EXPECT_EQ(g.timeline(), (std::vector<std::string>{"W0.5"}));
  }
}

TEST(DrawCard, AFullHandTakesNoCardButTheDrawIsStillShown) {
  const SideCase cases[] = {
      {"the player", kTrue, true, color::kYellow},
      {"the computer", kFalse, false, color::kLightCyan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame g;
    dealGame(g);
    Hand& hand = c.toPlayer ? g.state.playerHand : g.state.computerHand;
    std::int16_t& count = c.toPlayer ? g.state.playerCount : g.state.computerCount;
    fillHand(hand, count);
    // Taken after the hand is filled, to prove that the refused draw overwrites no slot.
    const Hand before = hand;
    g.state.playersTurn = c.playersTurn;
    g.con.setCursor(3, 1);

    EXPECT_FALSE(drawCard(g.ctx));

    EXPECT_EQ(count, kHandCapacity);
    EXPECT_EQ(hand, before);
    // The refused card stays in the pile for the next draw.
    EXPECT_EQ(g.state.nextDeckIndex, 16);
    ASSERT_EQ(g.timeline(), (std::vector<std::string>{"W0.5"}));
    expectText(g.logOf(LogEntry::Kind::Wait)[0].frame, kMessageRow, 1, kDrawLine, c.fg);
    EXPECT_EQ(g.con.cursorRow(), 3);
    EXPECT_EQ(g.con.cursorColumn(), 1);
  }
}

TEST(DrawCard, AFullHandLeavesTheRenewalToTheNextDrawThatTakesACard) {
  TestGame g;
  dealGame(g);
  fillHand(g.state.computerHand, g.state.computerCount);
  // The pile is used up and the hand is full at once, which shows the order of the two checks: the
  // full hand is refused before the deck is renewed. The other order would sound the tone and move
  // the index.
  g.state.nextDeckIndex = kDeckSize + 1;
  g.state.playersTurn = kFalse;

  EXPECT_FALSE(drawCard(g.ctx));
  EXPECT_EQ(g.state.nextDeckIndex, kDeckSize + 1);
  EXPECT_TRUE(g.logOf(LogEntry::Kind::Tone).empty());
  EXPECT_EQ(g.timeline(), (std::vector<std::string>{"W0.5"}));

  // The player holds seven cards, so this draw can take one. It renews the deck, and slot 1 goes
  // to hand slot 8.
  g.state.playersTurn = kTrue;
  EXPECT_TRUE(drawCard(g.ctx));
  EXPECT_EQ(g.logOf(LogEntry::Kind::Tone).size(), 1u);
  EXPECT_EQ(g.state.playerHand[8], g.state.deck[1]);
  EXPECT_EQ(g.state.nextDeckIndex, 2);
}

TEST(DrawCard, BeforeAnyDealIsAFault) {
  TestGame g;
  g.state.playersTurn = kTrue;
  try {
    drawCard(g.ctx);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), fault::kSubscript);
  }
  // The fault comes before the hand's count is raised, so no half-finished draw is left behind.
  EXPECT_EQ(g.state.playerCount, 0);
}

struct RemovalCase {
  const char* what;
  bool player;
  std::vector<CardCode> hand;
  // The code to take out; cursorIndex only says which copy of it is meant.
  CardCode inPlay;
  int cursorIndex;  // player only
  std::vector<CardCode> after;
};

TEST(RemoveFromHand, TakesOutExactlyOneCard) {
  const CardCode a = code('B', "3"), b = code('R', "S"), c = code('G', "9"), d = code('Y', "W");
  // The player's removal trusts the cursor only if that slot holds the card in play. With {a, b,
  // c, b, d} and b played, cursor 4 leaves {a, b, c, d} and cursor 2 leaves {a, c, b, d}.
  // Otherwise the first copy goes, as it does for the computer, which has no cursor. A code that
  // is not in the hand changes nothing.
  const RemovalCase cases[] = {
      {"player: the played slot", true, {a, b, c, d}, c, 3, {a, b, d}},
      {"player: the second copy of a code held twice", true, {a, b, c, b, d}, b, 4, {a, b, c, d}},
      {"player: the first copy of a code held twice", true, {a, b, c, b, d}, b, 2, {a, c, b, d}},
      {"player: a cursor off the card falls back to the first copy",
       true,
       {a, b, c, b},
       b,
       1,
       {a, c, b}},
      {"player: the last card", true, {d}, d, 1, {}},
      {"computer: the first slot holding the card", false, {a, b, c, b, d}, b, 0, {a, c, b, d}},
      {"computer: the last slot", false, {a, b, c}, c, 0, {a, b}},
      {"computer: a code not in the hand", false, {a, b}, c, 0, {a, b}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    TestGame g;
    Hand& hand = k.player ? g.state.playerHand : g.state.computerHand;
    std::int16_t& count = k.player ? g.state.playerCount : g.state.computerCount;
    hand.fill(0);
    for (std::size_t i = 0; i < k.hand.size(); ++i) hand[i + 1] = k.hand[i];
    count = static_cast<std::int16_t>(k.hand.size());
    hand[count + 1] = code('Y', "1");  // stale: the end marker must be written
    g.state.cardInPlay = k.inPlay;
    g.state.cursorIndex = static_cast<std::int16_t>(k.cursorIndex);

    if (k.player) {
      removeFromPlayerHand(g.ctx, g.state.playerHand);
    } else {
      removeFromComputerHand(g.ctx);
    }

    ASSERT_EQ(count, static_cast<int>(k.after.size()));
    for (std::size_t i = 0; i < k.after.size(); ++i) EXPECT_EQ(hand[i + 1], k.after[i]) << i + 1;
    // The slot after the last card must read 0, the mark of an empty slot, also when the hand has
    // become empty.
    EXPECT_EQ(hand[count + 1], 0);
  }
}

TEST(RemoveFromHand, AFullHandKeepsItsOrderAndEndsWithAnEmptySlot) {
  // The first slot, one in the middle and the last: everything moves up, a part moves up, nothing
  // moves up.
  for (int slot : {1, 14, 28}) {
    SCOPED_TRACE(slot);
    TestGame g;
    fillHand(g.state.playerHand, g.state.playerCount);
    fillHand(g.state.computerHand, g.state.computerCount);
    g.state.cardInPlay = static_cast<CardCode>(slot);
    g.state.cursorIndex = static_cast<std::int16_t>(slot);
    removeFromPlayerHand(g.ctx, g.state.playerHand);
    removeFromComputerHand(g.ctx);
    for (const Hand* h : {&g.state.playerHand, &g.state.computerHand}) {
      int expected = 1;
      for (int i = 1; i <= 27; ++i, ++expected) {
        // Steps over the code that was removed. For slot 14, slots 1 to 13 keep their own numbers
        // and slot 14 holds 15; for slot 28 nothing is skipped.
        if (expected == slot) ++expected;
        EXPECT_EQ((*h)[i], expected) << "slot " << i;
      }
      EXPECT_EQ((*h)[28], 0);
    }
    EXPECT_EQ(g.state.playerCount, 27);
    EXPECT_EQ(g.state.computerCount, 27);
  }
}

}  // namespace
}  // namespace telva
