/*
 * Turns the events of a hand into timed writing and drawing on the console. The public entry
 * builds one table view from the hand and hands it, event by event in order, to a dispatcher that
 * picks one drawing function by the event's type. Those functions share the message row, so most
 * texts are padded with blanks or wiped to clear what stood there before. Card drawing goes
 * through the board and layout helpers, which record in the context what was drawn where.
 */
#include "screen/grid_presenter.hpp"

#include <array>
#include <string>

#include "screen/board.hpp"
#include "screen/card_cursor.hpp"
#include "screen/hand_layout.hpp"
#include "screen/layout.hpp"
#include "screen/turn_prompt.hpp"

namespace telva {

namespace {

constexpr double kDrawSeconds = 0.5;
const std::string kDrawText = "Drawing a card . . . .";
constexpr double kRenewalSeconds = 2.0;
constexpr int kHeaderBlanks = 65;
// Blanks after a message of the message row, over what a longer one before it left.
constexpr int kMessageTailBlanks = 40;
constexpr int kPassTailBlanks = 30;
// The message row cleared before the computer's play is shown, and after it, its dots with it.
constexpr int kBeforePlayBlanks = 60;
constexpr int kAfterPlayBlanks = 65;
const std::string kRenewalText = "Bringing in a new deck . . . .";

constexpr double kComputerBeforeDraw = 0.75;
constexpr double kComputerAfterDraw = 0.5;
constexpr double kComputerAroundPass = 1.0;
const std::string kComputerTurnText = "Computer's turn.";
const std::string kComputerPassText = "Computer will have to pass . . . .";

constexpr int kPassColumn = 12;  // the pass blanks the prompt after "Your turn. "
// Blanks columns 12 to 66.
constexpr int kPassBlanks = 55;
constexpr double kPassSeconds = 1.0;
constexpr double kAfterDrawSeconds = 2;

constexpr int kAnimationFrames = 8;
constexpr double kFrameSeconds = 0.3;
constexpr double kBeforeAnimation = 0.5;
constexpr double kAfterRefresh = 1.0;

constexpr int kMessageBlanks = 50;
constexpr int kClearBlanks = 65;
constexpr int kPlayerChoiceAt = 27;    // two columns after "What color?  ( B G R Y )"
constexpr int kComputerChoiceAt = 28;  // two columns after "Let's make this one . . . "

struct WildColour {
  int fg;
  const char* name;  // as written on the message line
};
// By Colour.
constexpr std::array<WildColour, 4> kWildColours = {{
    {color::kLightBlue, "Blue"},
    {color::kGreen, "Green"},
    {color::kRed, "Red"},
    {color::kYellow, "Yellow"},
}};

// The colour stays set afterwards, so callers go back to light grey on black themselves.
void write(Console& con, int fg, const std::string& text) {
  con.setColor(fg, color::kBlack);
  con.putText(text);
}

// Uses the current colour and leaves the text cursor just after the last blank.
void blankMessageLine(Console& con, int blanks) {
  con.setCursor(kMessageRow, 1);
  con.putText(std::string(blanks, ' '));
}

// Only the cursor's position is put back; the colour is whatever `show` left.
template <typename Show>
void keepingCursor(Console& con, Show show) {
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  show();
  con.restoreCursor(row, column);
}

}  // namespace

// It sounds even with the prompt beeps off.
void showNewDeck(Console& con) {
  keepingCursor(con, [&] {
    con.tone(tone::kRenewalHz, tone::kTicks);
    con.setColor(color::kLightMagenta, color::kBlack);
    con.setCursor(kHeaderRow, 1);
    con.putText(std::string(kHeaderBlanks, ' '));
    con.setCursor(kHeaderRow, 1);
    con.putText(kRenewalText);
    con.waitSeconds(kRenewalSeconds);
    // drawHeader writes only its own cells from kHeaderColumn on, so the notice is blanked first.
    // It also leaves the colour light grey on black.
    con.setCursor(kHeaderRow, 1);
    con.putText(std::string(kHeaderBlanks, ' '));
    drawHeader(con);
  });
}

// Shown for a full hand too.
void showDrawMessage(Console& con, Side side) {
  keepingCursor(con, [&] {
    con.setCursor(kMessageRow, 1);
    write(con, side == Side::Player ? color::kYellow : color::kLightCyan,
          kDrawText + std::string(kMessageTailBlanks, ' '));
    con.setColor(color::kLightGrey, color::kBlack);
    con.waitSeconds(kDrawSeconds);
  });
}

namespace {

// The player's own draw: the hand laid out again with the new card, and the prompt's second form.
// A full hand takes nothing and only beeps; the next End passes.
void showPlayerDraw(Context& ctx, const TableView& table, bool took) {
  Console& con = ctx.con;
  if (!took) {
    // Sounds without asking the sound setting. Returning here leaves the message row, the hand and
    // the card cursor as they were.
    con.tone(tone::kWarningHz, tone::kTicks);
    return;
  }
  showDrawMessage(con, Side::Player);
  // The cursor's slot goes back to 1 before the new layout, so the card cursor does not stay on
  // the slot it had before the draw.
  toFirstCard(con, ctx.drawn.view);
  layOutHand(ctx.con, ctx.drawn, table.hand(), ctx.settings.marks);
  showTurnPrompt(ctx.con, ctx.drawn.board, table, ctx.settings.sound);
  con.setCursor(ctx.drawn.view.topRow, ctx.drawn.view.leftColumn);
  con.pauseSeconds(kAfterDrawSeconds);
}

// The new count appears only after two waits of 0.5 seconds, one in showDrawMessage and one here.
// The draw message is left standing on its row.
void showComputerDraw(Context& ctx, const TableView& table) {
  showDrawMessage(ctx.con, Side::Computer);
  ctx.con.waitSeconds(kComputerAfterDraw);
  ctx.con.setColor(color::kLightGrey, color::kBlack);
  drawPlayArea(ctx.con, ctx.drawn.board.cells, ctx.settings, table);
}

void showDrawn(Context& ctx, const TableView& table, const CardDrawn& d) {
  // A penalty card gets the message and a redraw of the side that took it, without the cursor
  // reset, new prompt and longer pause of the player's own draw. `took` matters only for that own
  // draw.
  if (d.penalty) {
    showDrawMessage(ctx.con, d.side);
    if (d.side == Side::Computer) {
      drawPlayArea(ctx.con, ctx.drawn.board.cells, ctx.settings, table);
    } else {
      layOutHand(ctx.con, ctx.drawn, table.hand(), ctx.settings.marks);
    }
  } else if (d.side == Side::Player) {
    showPlayerDraw(ctx, table, d.took);
  } else {
    showComputerDraw(ctx, table);
  }
}

void showDrawStarted(Console& con, Side side) {
  // The player's draw needs no announcement. For the computer, the text and its colour are left in
  // place, and the next message writes over them from column 1.
  if (side == Side::Player) return;
  con.setColor(color::kLightCyan, color::kBlack);
  con.setCursor(kMessageRow, 1);
  con.putText(kComputerTurnText + std::string(kMessageTailBlanks, ' '));
  con.waitSeconds(kComputerBeforeDraw);
}

void showPassed(Console& con, Side side) {
  if (side == Side::Computer) {
    con.setCursor(kMessageRow, 1);
    con.setColor(color::kLightCyan, color::kBlack);
    // Whatever is on the row stays for a second before the pass text covers it. That text is 34
    // characters and 30 blanks, so it clears 64 columns.
    con.waitSeconds(kComputerAroundPass);
    con.putText(kComputerPassText + std::string(kPassTailBlanks, ' '));
    con.setColor(color::kLightGrey, color::kBlack);
    con.waitSeconds(kComputerAroundPass);
    return;
  }
  // The prompt goes in two steps: its tail from column 12 is blanked here, and the 16 characters
  // written from column 1 then cover "Your turn. " in front of it.
  con.setCursor(kMessageRow, kPassColumn);
  con.putText(std::string(kPassBlanks, ' '));
  con.setColor(color::kYellow, color::kBlack);
  con.setCursor(kMessageRow, 1);
  con.putLine(" Passing . . . .");
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(kPassSeconds);
}

void animateComputerPlay(Console& con) {
  con.setColor(color::kLightCyan, color::kBlack);
  con.setCursor(kMessageRow, 1);
  con.putText(std::string(kBeforePlayBlanks, ' '));
  std::string text = "Computer's turn.  Computer plays . .";
  // Each frame rewrites the whole text with one more dot. It starts at 36 characters and grows by
  // 2 a frame, so the eighth frame shows 50, which the 65 blanks afterwards cover. The frames take
  // 8 x 0.3 = 2.4 seconds.
  for (int frame = 0; frame < kAnimationFrames; ++frame) {
    con.setCursor(kMessageRow, 1);
    con.putText(text);
    text += " .";
    con.waitSeconds(kFrameSeconds);
  }
  con.setCursor(kMessageRow, 1);
  con.putText(std::string(kAfterPlayBlanks, ' '));
  con.setColor(color::kLightGrey, color::kBlack);
}

// The player's play changes the hand, so the whole board is cleared and laid out again. The
// computer's play leaves that hand alone, so only the card in play and the computer's line are
// renewed. Each path also gives the one-card alert for the side that played.
void showPlayed(Context& ctx, const TableView& table, Side side) {
  if (side == Side::Player) {
    redrawBoard(ctx, table);
    return;
  }
  ctx.con.waitSeconds(kBeforeAnimation);
  animateComputerPlay(ctx.con);
  refreshPlayArea(ctx.con, ctx.drawn.board.cells, ctx.settings, table);
  ctx.con.waitSeconds(kAfterRefresh);
}

// The colour's name on the message line and its label under the card in play.
void showColourNamed(Context& ctx, const ColourNamed& named) {
  Console& con = ctx.con;
  if (named.side == Side::Player) {
    // Nothing is written or cleared first: the name is placed to follow the question on the same
    // row.
    con.setCursor(kMessageRow, kPlayerChoiceAt);
  } else {
    con.setCursor(kMessageRow, 1);
    write(con, color::kLightCyan, "Let's make this one . . . ");
    con.waitSeconds(1.5);
    // The text above fills columns 1 to 26 with its closing blank, so starting at 28 leaves two
    // blanks after the last dot.
    con.setCursor(kMessageRow, kComputerChoiceAt);
  }
  // The colour must be one of the four real ones: its enum value is the index, and the table has
  // no entry for Colour::Wild.
  const WildColour& shown = kWildColours[static_cast<int>(named.colour)];
  write(con, shown.fg, shown.name);
  showWildLabel(con, ctx.drawn.board.cells, named.colour);
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(1.0);
  blankMessageLine(con, kClearBlanks);
}

// Each penalty card is announced before it is drawn.
void showPenaltyCard(Console& con, const PenaltyCard& p) {
  const bool computerDraws = p.drawer == Side::Computer;
  // Any count other than 2 is worded as four.
  const std::string message = computerDraws
                                  ? (p.cards == 2 ? "Computer must draw two cards.        "
                                                  : "Computer must draw four cards.        ")
                                  : (p.cards == 2 ? "You must draw two cards.          "
                                                  : "You must draw four cards.         ");
  con.setCursor(kMessageRow, 1);
  write(con, computerDraws ? color::kLightCyan : color::kYellow, message);
  con.pauseSeconds(1);
  // Each message is under 40 characters with its padding, so 50 blanks remove it whole.
  blankMessageLine(con, kMessageBlanks);
}

void showPenaltyTaken(Console& con, const PenaltyTaken& p) {
  con.pauseSeconds(1);
  // Only a penalty that follows a wild card clears the row here, over 65 columns; otherwise the
  // row is left as it is.
  if (p.afterWild) {
    con.setColor(color::kLightGrey, color::kBlack);
    blankMessageLine(con, kClearBlanks);
  }
}

}  // namespace

void GridPresenter::show(const HandState& hand, const Events& events) {
  // Built once for the whole batch, so each event is drawn against the hand as it stands now, not
  // as it stood when that event happened. If two CardDrawn events come together, the first redraw
  // already shows both cards.
  const TableView table = boardView(hand);
  for (const Event& e : events) show(e, table);
}

// At most one branch runs. An event type without a branch compiles and draws nothing, so a new
// type needs its own branch here to be seen.
void GridPresenter::show(const Event& event, const TableView& table) {
  Context& ctx = ctx_;
  if (const auto* e = std::get_if<CardPlayed>(&event)) {
    showPlayed(ctx, table, e->side);
  } else if (const auto* e = std::get_if<ColourNamed>(&event)) {
    showColourNamed(ctx, *e);
  } else if (const auto* e = std::get_if<DrawStarted>(&event)) {
    showDrawStarted(ctx.con, e->side);
  } else if (std::holds_alternative<DeckRenewed>(event)) {
    showNewDeck(ctx.con);
  } else if (const auto* e = std::get_if<CardDrawn>(&event)) {
    showDrawn(ctx, table, *e);
  } else if (const auto* e = std::get_if<PenaltyCard>(&event)) {
    showPenaltyCard(ctx.con, *e);
  } else if (const auto* e = std::get_if<PenaltyTaken>(&event)) {
    showPenaltyTaken(ctx.con, *e);
  } else if (const auto* e = std::get_if<Passed>(&event)) {
    showPassed(ctx.con, e->side);
  }
  // HandOver: the run scores the hand and shows its totals.
}

void restoreWildLabel(Console& con, CardCells& cells, const TableView& table) {
  // redrawBoard clears the screen and refreshPlayArea blanks the label's row, and neither writes
  // the label again. A wild card whose colour is not named yet has no label to restore, hence the
  // second test.
  if (isWildCode(table.cardInPlay()) && table.namedColour())
    showWildLabel(con, cells, *table.namedColour());
}

}  // namespace telva
