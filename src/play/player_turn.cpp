/*
 * Runs the player's turn as a loop that waits for input. A key, or a click translated to one, ends
 * in a KeyResult: Continue waits for the next input, Refused starts the turn over, and the others
 * leave playerTurn as a TurnOutcome. The table's drawn state links the steps: it decides whether
 * End draws or passes and which prompt form shows, survives a refusal, and is cleared by a play or
 * a pass. The form last shown is kept in the board state, so clicks are matched against the prompt
 * on the screen.
 */
#include "play/player_turn.hpp"

#include <cctype>
#include <string>

#include "cards/layout.hpp"
#include "play/play_card.hpp"
#include "play/toggles.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"
#include "screen/card_cursor.hpp"
#include "screen/draw_card.hpp"
#include "screen/hand_layout.hpp"
#include "screen/prompt_line.hpp"
#include "screen/title_help.hpp"

namespace telva {

namespace {

constexpr int kPassColumn = 12;  // the pass blanks the prompt after "Your turn. "
constexpr int kPassBlanks = 55;
constexpr double kPassSeconds = 1.0;
constexpr double kAfterDrawSeconds = 2;

enum class KeyResult { Continue, Played, PlayedMovesAgain, Passed, Refused, Quit };

// The length is given because the key starts with a zero byte; from the bare literal the view
// would stop there and be empty.
constexpr std::string_view kEndKey("\0\x4f", 2);
constexpr std::string_view kArrows = "\x1b \x18 \x19 \x1a ";  // left, up, down, right
static_assert(kArrows[0] == glyph::kArrowLeft && kArrows[2] == glyph::kArrowUp &&
              kArrows[4] == glyph::kArrowDown && kArrows[6] == glyph::kArrowRight);

// The turn prompt's two forms; the keys in braces answer a click as well.
constexpr PromptPiece kFullPrompt[] = {
    {"Your turn.  ", color::kYellow}, {kArrows, color::kLightGrey},
    {"  ", color::kLightGrey},        {"{S}", color::kLightGrey, "S"},
    {" ", color::kLightGrey},         {"{C}", color::kLightGrey, "C"},
    {" ", color::kLightGrey},         {"{?}", color::kLightGrey, "?"},
    {"   ", color::kLightGrey},       {"{Enter}", color::kLightGrey, "\r"},
    {" ", color::kLightGrey},         {"{End}", color::kLightGrey, kEndKey},
    {"     ", color::kLightGrey},
};
constexpr PromptPiece kAfterDrawPrompt[] = {
    {"Your turn.  ", color::kYellow},      {" Play a card or Pass.   ", color::kYellow},
    {"{?}", color::kLightGrey, "?"},       {" ", color::kLightGrey},
    {"{End}", color::kLightGrey, kEndKey}, {"        ", color::kLightGrey},
};

// Folds single-byte keys, so "s" and "S" act alike, and passes longer key codes unchanged. The
// cast to unsigned char keeps toupper defined for bytes above 127.
std::string upperCase(std::string k) {
  if (k.size() == 1) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
  return k;
}

void toFirstCard(Context& ctx) {
  ctx.state.view.cursor = 1;
  ctx.con.setCursor(ctx.state.view.topRow, ctx.state.view.leftColumn);
}

void startTurn(Context& ctx) {
  GameState& s = ctx.state;
  s.table.toMove = Side::Player;
  showTurnPrompt(ctx);
  highlightFirstCard(ctx);
  // Must follow the prompt, which leaves the text cursor on its own row: refusals and toggles
  // later put the cursor back wherever it stood.
  toFirstCard(ctx);
  // Keys typed while the last move ran are not meant for this turn.
  while (!ctx.con.readKey().empty()) {
  }
}

// The first End of a turn draws, the next one passes. With 28 cards held the first End takes
// nothing but still sets HandFull, which is enough for the next to pass. Neither case of the draw
// ends the turn, so a card can still be played after it.
KeyResult drawOrPass(Context& ctx) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  if (s.table.drawn == TurnDraw::None) {
    // Noted even when the hand is full: the record is about the colour not followed, not about a
    // card taken.
    noteDraw(s.table, Side::Player);
    if (s.table.player.count >= kHandCapacity) {
      s.table.drawn = TurnDraw::HandFull;
      con.tone(440, 1);  // no room for another card; the next End passes
      return KeyResult::Continue;
    }
    // Set before showTurnPrompt below, which picks the after-draw form from it.
    s.table.drawn = TurnDraw::Took;
    drawCard(ctx, Side::Player);
    toFirstCard(ctx);
    layOutHand(ctx);
    showTurnPrompt(ctx);
    con.setCursor(s.view.topRow, s.view.leftColumn);
    con.pauseSeconds(kAfterDrawSeconds);
    return KeyResult::Continue;
  }
  con.setCursor(kMessageRow, kPassColumn);
  con.putText(std::string(kPassBlanks, ' '));
  con.setColor(color::kYellow, color::kBlack);
  con.setCursor(kMessageRow, 1);
  con.putLine(" Passing . . . .");
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(kPassSeconds);
  // Without this reset the first End of the player's next turn would pass instead of drawing.
  s.table.drawn = TurnDraw::None;
  return KeyResult::Passed;
}

// Rebuilds the screen after the help page in order: the board, the wild label that a full redraw
// loses, then the prompt in the form the drawn state calls for. The card cursor goes back to slot
// 1 wherever it stood.
void showHelp(Context& ctx) {
  helpScreen(ctx);
  redrawBoard(ctx);
  restoreWildLabel(ctx);
  showTurnPrompt(ctx);
  toFirstCard(ctx);
}

KeyResult offerCard(Context& ctx) {
  if (playSelectedCard(ctx, ctx.state.view.cursor) != Verdict::Accepted) {
    showRefusedBoard(ctx);
    return KeyResult::Refused;
  }
  // Plays the slot in view.cursor, the one judged above, so nothing may move the card cursor
  // between the two calls.
  return playAcceptedCard(ctx) ? KeyResult::PlayedMovesAgain : KeyResult::Played;
}

KeyResult actOnKey(Context& ctx, const std::string& k) {
  if (k == key::kUp || k == key::kDown || k == key::kLeft || k == key::kRight) {
    drawCursor(ctx, k);
  } else if (k == key::kEnd) {
    return drawOrPass(ctx);
  } else if (k == key::kEnterKey) {
    return offerCard(ctx);
  } else if (k == key::kEscKey) {
    return KeyResult::Quit;
  } else if (k == "?" || k == "/") {
    showHelp(ctx);
  } else if (k == "S") {
    toggleSound(ctx);
  } else if (k == "C") {
    toggleCheat(ctx);
  }
  return KeyResult::Continue;
}

// A click does what the key it stands for does; on another card it moves the cursor there.
KeyResult actOnInput(Context& ctx, const std::string& k) {
  const std::optional<Click> at = clickOf(k);
  if (!at) return actOnKey(ctx, upperCase(k));
  const std::optional<TurnClick> meant = turnClickAt(ctx.state, *at);
  if (!meant) return KeyResult::Continue;
  if (meant->slot != 0) {
    drawCursorTo(ctx, meant->slot);
    return KeyResult::Continue;
  }
  // Needs no folding to upper case, since the letters bound in the prompt pieces are capitals
  // already.
  return actOnKey(ctx, meant->key);
}

}  // namespace

void showTurnPrompt(Context& ctx) {
  Console& con = ctx.con;
  con.setCursor(kMessageRow, 1);
  if (ctx.state.settings.sound) con.tone(220, 1);
  const bool drawn = ctx.state.table.drawn != TurnDraw::None;
  ctx.state.board.prompt = drawn ? TurnPrompt::AfterDraw : TurnPrompt::Full;
  writePieces(con, drawn ? std::span<const PromptPiece>(kAfterDrawPrompt) : kFullPrompt);
}

// Looks at the board cells first and at the prompt row after them. An owner above the hand's count
// is not taken for a card. With the cursor on slot 3, a click on card 3 means Enter and offers it,
// while a click on card 5 gives slot 5 and just moves the cursor.
std::optional<TurnClick> turnClickAt(const GameState& state, Click at) {
  const std::uint8_t owner = state.board.cells.at(at.row, at.column);
  if (owner == CardCells::kCardInPlay) return TurnClick{key::kEnd};
  if (owner != CardCells::kNothing && owner <= state.table.player.count) {
    if (owner == state.view.cursor) return TurnClick{key::kEnterKey};
    return TurnClick{{}, owner};
  }
  if (at.row != kMessageRow) return std::nullopt;
  const auto pieces = state.board.prompt == TurnPrompt::AfterDraw
                          ? std::span<const PromptPiece>(kAfterDrawPrompt)
                          : kFullPrompt;
  if (auto k = pieceKeyAt(pieces, 1, at.column)) return TurnClick{*k};
  return std::nullopt;
}

TurnOutcome playerTurn(Context& ctx) {
  for (;;) {
    startTurn(ctx);
    KeyResult result = KeyResult::Continue;
    while (result == KeyResult::Continue) result = actOnInput(ctx, ctx.con.waitKey());
    if (result == KeyResult::Played) return TurnOutcome::Played;
    if (result == KeyResult::PlayedMovesAgain) return TurnOutcome::PlayedMovesAgain;
    if (result == KeyResult::Passed) return TurnOutcome::Passed;
    if (result == KeyResult::Quit) return TurnOutcome::Quit;
    // A refused card: the turn starts over, a draw already made still counts.
  }
}

}  // namespace telva
