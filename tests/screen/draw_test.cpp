// Drawing a card for either side, the renewal of the deck, and taking a played card out of a hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/faults.hpp"
#include "rules/deck.hpp"
#include "screen/grid_presenter.hpp"
#include "screen/layout.hpp"
#include "support/game_fixture.hpp"

namespace telva {
namespace {

using testing::code;
using testing::TestGame;

// Follows a card from the deck into a hand and from a hand into play, together with what the
// screen shows during a draw. The local drawCard joins the table's rule to the grid's notices, and
// the tests then read the table, the live screen and the backend's log of waits and tones. All but
// one of the draw tests start from dealGame, which fixes the shuffle and the next slot so that
// draws can be counted. The removal tests work on a bare Table without any screen.
const std::string kDrawLine = "Drawing a card . . . ." + std::string(40, ' ');

// A draw as the grid shows every draw: the notice of a new deck when it comes in, then the draw's
// message and pause. True when a card went into the hand.
bool drawCard(TestGame& g, Side side) {
  // The qualified name selects the function that works on the table; this wrapper shares its name
  // and differs in the first parameter.
  const DrawResult r = telva::drawCard(g.state.hand.table, side);
  // The table has already changed by now. Showing the notice first is what gives the expected
  // order of pauses, W2 before W0.5.
  if (r.renewed) showNewDeck(g.con);
  showDrawMessage(g.con, side);
  return r.took;
}

// A dealt game from a fixed seed, with the draw pile starting at slot 16.
void dealGame(TestGame& g, std::uint64_t seed = 5) {
  // Seeding must come before the shuffle, so that the same seed yields the same deck order on each
  // run.
  g.state.random.seed(seed);
  buildDeck(g.state.hand.table.deck);
  shuffleDeck(g.state.hand.table.deck, kDeckSize, g.state.random);
  dealHands(g.state.hand.table);
  // Set by hand so that the tests can count: slots 16 to 108 hold 93 cards, and the 94th draw
  // finds the pile used up.
  g.state.hand.table.nextDeckIndex = 16;
}

// Slot i holds code i, so all the codes differ and a card that moves or vanishes shows up as a
// wrong number.
void fillHand(HandCards& hand) {
  for (int i = 1; i <= kHandCapacity; ++i) hand.cards[i] = static_cast<CardCode>(i);
  hand.count = kHandCapacity;
}

// Every cell of columns [from, from + text.size()) of a row shows the text in colour fg on black.
void expectText(const Screen& screen, int row, int from, const std::string& text, int fg) {
  // Blanks at the end of the text count as well: they must be present and carry the colour.
  EXPECT_EQ(screen.textAt(row, from, static_cast<int>(text.size())), text);
  for (int c = from; c < from + static_cast<int>(text.size()); ++c) {
    EXPECT_EQ(screen.at(row, c).fg, fg) << "row " << row << " column " << c;
    EXPECT_EQ(screen.at(row, c).bg, color::kBlack) << "row " << row << " column " << c;
  }
}

struct SideCase {
  const char* what;
  Side side;
  bool toPlayer;
  int fg;
};

TEST(DrawCard, GivesTheNextCardToTheSideWhoseTurnItIs) {
  const SideCase cases[] = {
      {"the player, in yellow", Side::Player, true, color::kYellow},
      {"the computer, in light cyan", Side::Computer, false, color::kLightCyan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame g;
    dealGame(g);
    // A copy, not a reference, because it is compared with the same hand after the draw.
    const Hand otherBefore =
        c.toPlayer ? g.state.hand.table.computer.cards : g.state.hand.table.player.cards;
    const CardCode next = g.state.hand.table.deck[16];
    g.con.setCursor(9, 23);

    EXPECT_TRUE(drawCard(g, c.side));

    const Hand& hand =
        c.toPlayer ? g.state.hand.table.player.cards : g.state.hand.table.computer.cards;
    EXPECT_EQ(c.toPlayer ? g.state.hand.table.player.count : g.state.hand.table.computer.count, 8);
    EXPECT_EQ(c.toPlayer ? g.state.hand.table.computer.count : g.state.hand.table.player.count, 7);
    // The deal gave seven cards, so the new one lands in slot 8, right behind them.
    EXPECT_EQ(hand[8], next);
    EXPECT_EQ(c.toPlayer ? g.state.hand.table.computer.cards : g.state.hand.table.player.cards,
              otherBefore);
    EXPECT_EQ(g.state.hand.table.nextDeckIndex, 17);

    // Stops the test unless there is exactly one wait, since the next line reads the first entry
    // of the log.
    ASSERT_EQ(g.timeline(), (std::vector<std::string>{"W0.5"}));
    // The message is checked in the frame logged with the pause. Its 22 characters and 40 blanks
    // cover columns 1 to 62.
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
  g.con.setCursor(5, 71);
  g.con.putText("0123456789");  // ends in column 80
  ASSERT_EQ(g.con.cursorColumn(), 81);
  drawCard(g, Side::Player);
  EXPECT_EQ(g.con.cursorRow(), 5);
  EXPECT_EQ(g.con.cursorColumn(), 81);
  // Ten characters from column 71 fill the row and leave the cursor at 81. The next character then
  // belongs at (6,1); a cursor restored to column 80 would overwrite the 9 instead.
  g.con.putText("x");
  EXPECT_EQ(g.text(6, 1, 1), "x");
  EXPECT_EQ(g.text(5, 71, 10), "0123456789");
}

// Draws every card of the pile for the player, each played away again so the hand never fills.
void drawThePile(TestGame& g) {
  // Runs 93 times. A failed ASSERT leaves only this function, so the calling test carries on after
  // it.
  for (int i = 16; i <= kDeckSize; ++i) {
    ASSERT_EQ(g.state.hand.table.nextDeckIndex, i);
    ASSERT_TRUE(drawCard(g, Side::Player));
    ASSERT_EQ(g.state.hand.table.player.cards[g.state.hand.table.player.count],
              g.state.hand.table.deck[i]);
    // The drawn card is in the last slot, and playing that slot brings the count back to where it
    // was.
    playFromHand(g.state.hand.table, Side::Player, g.state.hand.table.player.count);
  }
}

TEST(DrawCard, TheNinetyFourthDrawBringsInANewDeck) {
  // Both runs expect the same log, so the tone is recorded there even with the sound setting off.
  for (std::int16_t sound : {false, true}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    TestGame g;
    dealGame(g);
    g.state.settings.sound = sound;
    drawThePile(g);
    // One past the last slot means that the pile is used up. Renewal waits for the next draw.
    EXPECT_EQ(g.state.hand.table.nextDeckIndex, kDeckSize + 1);
    EXPECT_TRUE(g.logOf(LogEntry::Kind::Tone).empty()) << "no renewal before the 94th draw";

    g.backend.clearLog();
    g.con.setCursor(1, 1);
    // Fills the header row with a visible character, so that the test can tell blanked columns
    // from untouched ones.
    g.con.putText(std::string(80, 'Z'));
    g.con.setCursor(4, 12);
    ASSERT_TRUE(drawCard(g, Side::Player));  // the 94th

    const auto tones = g.logOf(LogEntry::Kind::Tone);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].freqHz, tone::kRenewalHz);
    EXPECT_EQ(tones[0].ticks, tone::kTicks);
    ASSERT_EQ(g.timeline(), (std::vector<std::string>{"W2", "W0.5"}));

    const auto waits = g.logOf(LogEntry::Kind::Wait);
    const Screen& notice = waits[0].frame;
    expectText(notice, 1, 1, "Bringing in a new deck . . . .", color::kLightMagenta);
    // The notice takes 30 columns and blanks follow up to column 65, so the Z's survive in the
    // last 15.
    EXPECT_EQ(notice.textAt(kHeaderRow, 31, 35), std::string(35, ' '));
    EXPECT_EQ(notice.textAt(kHeaderRow, 66, 15), std::string(15, 'Z'))
        << "only 65 columns are blanked";

    // The notice is gone again and the header is back between columns 17 and 59.
    EXPECT_EQ(g.text(kHeaderRow, 17, 43), "-----      T    E    L    V    A      -----");
    // The header's 43 characters cover columns 17 to 59; what the notice blanked on either side
    // stays blank.
    EXPECT_EQ(g.text(kHeaderRow, 1, 16), std::string(16, ' '));
    EXPECT_EQ(g.text(kHeaderRow, 60, 6), std::string(6, ' '));
    EXPECT_EQ(g.text(kHeaderRow, 66, 15), std::string(15, 'Z'));
    EXPECT_EQ(g.row(kHeaderRow).find("Bringing"), std::string::npos);
    expectText(waits[1].frame, kMessageRow, 1, kDrawLine, color::kYellow);

    // The deck was not reshuffled: the draw took slot 1 of the same order.
    EXPECT_EQ(g.state.hand.table.player.cards[g.state.hand.table.player.count],
              g.state.hand.table.deck[1]);
    EXPECT_EQ(g.state.hand.table.nextDeckIndex, 2);
    EXPECT_EQ(g.con.cursorRow(), 4);
    EXPECT_EQ(g.con.cursorColumn(), 12);

    g.backend.clearLog();
    drawCard(g, Side::Player);
    EXPECT_EQ(g.state.hand.table.player.cards[g.state.hand.table.player.count],
              g.state.hand.table.deck[2]);
    EXPECT_EQ(g.state.hand.table.nextDeckIndex, 3);
    // Only the draw's own pause appears, so the renewal happened once.
    EXPECT_EQ(g.timeline(), (std::vector<std::string>{"W0.5"}));
  }
}

TEST(DrawCard, AFullHandTakesNoCardButTheDrawIsStillShown) {
  const SideCase cases[] = {
      {"the player", Side::Player, true, color::kYellow},
      {"the computer", Side::Computer, false, color::kLightCyan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame g;
    dealGame(g);
    HandCards& hand = g.state.hand.table.hand(c.side);
    fillHand(hand);
    const Hand before = hand.cards;
    g.con.setCursor(3, 1);

    EXPECT_FALSE(drawCard(g, c.side));

    EXPECT_EQ(hand.count, kHandCapacity);
    EXPECT_EQ(hand.cards, before);
    // The pile must not advance, or the card that was refused would be skipped by the next draw.
    EXPECT_EQ(g.state.hand.table.nextDeckIndex, 16);
    ASSERT_EQ(g.timeline(), (std::vector<std::string>{"W0.5"}));
    expectText(g.logOf(LogEntry::Kind::Wait)[0].frame, kMessageRow, 1, kDrawLine, c.fg);
    EXPECT_EQ(g.con.cursorRow(), 3);
    EXPECT_EQ(g.con.cursorColumn(), 1);
  }
}

TEST(DrawCard, AFullHandLeavesTheRenewalToTheNextDrawThatTakesACard) {
  TestGame g;
  dealGame(g);
  fillHand(g.state.hand.table.computer);
  // Combines an exhausted pile with a full hand. The refusal has to win, leaving index and tone
  // log alone, and the renewal falls to the player's draw, which takes slot 1.
  g.state.hand.table.nextDeckIndex = kDeckSize + 1;

  EXPECT_FALSE(drawCard(g, Side::Computer));
  EXPECT_EQ(g.state.hand.table.nextDeckIndex, kDeckSize + 1);
  EXPECT_TRUE(g.logOf(LogEntry::Kind::Tone).empty());
  EXPECT_EQ(g.timeline(), (std::vector<std::string>{"W0.5"}));

  EXPECT_TRUE(drawCard(g, Side::Player));
  EXPECT_EQ(g.logOf(LogEntry::Kind::Tone).size(), 1u);
  EXPECT_EQ(g.state.hand.table.player.cards[8], g.state.hand.table.deck[1]);
  EXPECT_EQ(g.state.hand.table.nextDeckIndex, 2);
}

TEST(DrawCard, BeforeAnyDealIsAFault) {
  TestGame g;
  // The run reports it as fault 9, a slot out of range.
  EXPECT_THROW(drawCard(g, Side::Player), std::out_of_range);
  // The draw must fail before it raises the count, or the hand would claim a card it never
  // received.
  EXPECT_EQ(g.state.hand.table.player.count, 0);
}

// The lists begin at slot 1, so slot 3 of {a, b, c, d} is c.
struct RemovalCase {
  const char* what;
  Side side;
  std::vector<CardCode> hand;
  int slot;  // the slot played
  std::vector<CardCode> after;
};

// The sides differ when a code is held twice. Playing slot 4 of {a, b, c, b, d}, the player loses
// that very slot and keeps {a, b, c, d}, while the computer loses the first b and keeps {a, c, b,
// d}.
TEST(PlayFromHand, TakesOutExactlyOneCard) {
  const CardCode a = code('B', "3"), b = code('R', "S"), c = code('G', "9"), d = code('Y', "W");
  const RemovalCase cases[] = {
      {"player: the played slot", Side::Player, {a, b, c, d}, 3, {a, b, d}},
      {"player: the second copy of a code held twice",
       Side::Player,
       {a, b, c, b, d},
       4,
       {a, b, c, d}},
      {"player: the first copy of a code held twice",
       Side::Player,
       {a, b, c, b, d},
       2,
       {a, c, b, d}},
      {"player: the last card", Side::Player, {d}, 1, {}},
      {"computer: the first slot holding the card",
       Side::Computer,
       {a, b, c, b, d},
       4,
       {a, c, b, d}},
      {"computer: the last slot", Side::Computer, {a, b, c}, 3, {a, b}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Table t;
    HandCards& hand = t.hand(k.side);
    for (std::size_t i = 0; i < k.hand.size(); ++i) hand.cards[i + 1] = k.hand[i];
    hand.count = static_cast<int>(k.hand.size());
    hand.cards[hand.count + 1] = code('Y', "1");  // stale: the end marker must be written
    // Read before the call, because the cards behind the played slot then move up into it.
    const CardCode played = hand.cards[k.slot];

    playFromHand(t, k.side, k.slot);

    EXPECT_EQ(t.cardInPlay, played);
    EXPECT_EQ(t.played.times[played], 1);
    EXPECT_EQ(t.played.total, 1);
    // A wrong count stops the test here, before the loop compares slots that do not belong to the
    // hand.
    ASSERT_EQ(hand.count, static_cast<int>(k.after.size()));
    for (std::size_t i = 0; i < k.after.size(); ++i)
      EXPECT_EQ(hand.cards[i + 1], k.after[i]) << i + 1;
    EXPECT_EQ(hand.cards[hand.count + 1], 0);
  }
}

TEST(PlayFromHand, AFullHandKeepsItsOrderAndEndsWithAnEmptySlot) {
  // The first, a middle and the last slot: everything moves up, part of the hand does, or nothing
  // does.
  for (int slot : {1, 14, 28}) {
    SCOPED_TRACE(slot);
    Table t;
    fillHand(t.player);
    fillHand(t.computer);
    playFromHand(t, Side::Player, slot);
    // The computer's rule of removing the first copy gives the same result as the player's here,
    // because no code occurs twice.
    playFromHand(t, Side::Computer, slot);
    for (const HandCards* h : {&t.player, &t.computer}) {
      int expected = 1;
      for (int i = 1; i <= 27; ++i, ++expected) {
        // Steps over the code that was played. With slot 14, slots 1 to 13 keep their codes and
        // slots 14 to 27 hold 15 to 28; with slot 28 the skip never happens.
        if (expected == slot) ++expected;
        EXPECT_EQ(h->cards[i], expected) << "slot " << i;
      }
      EXPECT_EQ(h->cards[28], 0);
      EXPECT_EQ(h->count, 27);
    }
  }
}

}  // namespace
}  // namespace telva
