#include "play/player_turn.hpp"

#include <cctype>
#include <string>

#include "cards/deck.hpp"
#include "game/endings.hpp"
#include "play/play_card.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"
#include "screen/card_face.hpp"
#include "screen/hand_layout.hpp"
#include "screen/layout.hpp"
#include "screen/prompt_line.hpp"
#include "screen/title_help.hpp"

namespace telva {

namespace {

constexpr int kStatusBlanks = 46;  // after a cheat confirmation
constexpr int kSoundBlanks = 60;
constexpr int kPassColumn = 12;  // the pass blanks the prompt after "Your turn. "
constexpr int kPassBlanks = 55;
constexpr double kToggleSeconds = 1.0;
constexpr double kPassSeconds = 1.0;
constexpr double kAfterDrawSeconds = 2;

enum class KeyResult { Continue, Played, PlayedMovesAgain, Passed, Refused };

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

std::string upperCase(std::string k) {
  if (k.size() == 1) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
  return k;
}

void toFirstCard(Context& ctx) {
  ctx.state.cursorIndex = 1;
  ctx.con.setCursor(ctx.state.handTopRow, ctx.state.handLeftColumn);
}

// Top-left corner of the card in `slot` of the hand grid.
int slotRow(const GameState& s, int slot) {
  return s.handTopRow + kCardRowStride * ((slot - 1) / kCardsPerRow);
}
int slotColumn(const GameState& s, int slot) {
  return s.handLeftColumn + kCardColumnStride * ((slot - 1) % kCardsPerRow);
}

void drawSlotFrame(Context& ctx, int slot, int fg) {
  Console& con = ctx.con;
  const int r = slotRow(ctx.state, slot);
  const int c = slotColumn(ctx.state, slot);
  con.setColor(fg, cardBackground(ctx.state.table.player.cards[slot]));
  drawCardFrame(con, r, c);
  con.setColor(color::kLightGrey, color::kBlack);
}

bool isFrameGlyph(std::uint8_t ch) {
  for (char g : {glyph::kTopLeft, glyph::kTopRight, glyph::kBottomLeft, glyph::kBottomRight,
                 glyph::kHorizontal, glyph::kVertical})
    if (ch == static_cast<std::uint8_t>(g)) return true;
  return false;
}

// Turns the frame cells of a card that still show the highlight grey again. Cards of the last
// rows share cells with the card in play and the bottom rows, which the computer's move may have
// drawn over since; those cells are left as they are.
void takeOffHighlight(Context& ctx, int slot) {
  Console& con = ctx.con;
  const int top = slotRow(ctx.state, slot);
  const int left = slotColumn(ctx.state, slot);
  for (int r = top; r < top + kCardHeight && r <= kScreenRows; ++r) {
    for (int c = left; c < left + kCardWidth; ++c) {
      const bool onFrame =
          r == top || r == top + kCardHeight - 1 || c == left || c == left + kCardWidth - 1;
      const Cell cell = con.screen().at(r, c);
      if (!onFrame || cell.fg != color::kWhite || !isFrameGlyph(cell.ch)) continue;
      con.setColor(color::kLightGrey, cell.bg);
      con.setCursor(r, c);
      con.putText(std::string(1, static_cast<char>(cell.ch)));
    }
  }
  con.setColor(color::kLightGrey, color::kBlack);
}

// After a pass nothing lays the hand out again, so the highlight may still stand where the player
// left it; the screen is the only record of where that is.
void highlightFirstCard(Context& ctx) {
  const GameState& s = ctx.state;
  for (int slot = 2; slot <= s.table.player.count; ++slot) {
    const Cell& corner = ctx.con.screen().at(slotRow(s, slot), slotColumn(s, slot));
    if (corner.ch == static_cast<unsigned char>(glyph::kTopLeft) && corner.fg == color::kWhite)
      takeOffHighlight(ctx, slot);
  }
  if (s.table.player.count >= 1) drawSlotFrame(ctx, 1, color::kWhite);
}

void startTurn(Context& ctx) {
  GameState& s = ctx.state;
  s.table.toMove = Side::Player;
  showTurnPrompt(ctx);
  s.savedRow = s.handTopRow;
  s.savedColumn = s.handLeftColumn;
  highlightFirstCard(ctx);
  toFirstCard(ctx);
  // Keys typed while the last move ran are not meant for this turn.
  while (!ctx.con.readKey().empty()) {
  }
}

void saveCursor(Context& ctx) {
  ctx.state.savedRow = static_cast<std::int16_t>(ctx.con.cursorRow());
  ctx.state.savedColumn = static_cast<std::int16_t>(ctx.con.cursorColumn());
}

void endToggle(Context& ctx) {
  ctx.con.waitSeconds(kToggleSeconds);
  drawPlayArea(ctx);
  ctx.con.setCursor(ctx.state.savedRow, ctx.state.savedColumn);
}

void toggleSound(Context& ctx) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  saveCursor(ctx);
  s.soundMode = s.soundMode == kFalse ? kTrue : kFalse;
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(kComputerRow, 1);
  con.putText(std::string(kSoundBlanks, ' '));
  con.setCursor(kComputerRow, 1);
  if (s.soundMode == kTrue) {
    con.tone(220, 1);
    con.putText("SOUND prompt ON");
  } else {
    con.putText("SOUND prompt OFF");
  }
  endToggle(ctx);
}

void toggleCheat(Context& ctx) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  saveCursor(ctx);
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(kComputerRow, 1);
  const std::string blanks(kStatusBlanks, ' ');
  if (s.cheatMode == kCheatOff) {
    s.cheatMode = kCheatOn;
    con.putText("CHEAT mode ON" + blanks);
  } else if (s.cheatMode == kCheatOn) {
    s.cheatMode = kSuperCheat;
    con.setColor(color::kLightMagenta, color::kBlack);
    con.putText("SUPERCHEAT ");
    con.setColor(color::kLightGrey, color::kBlack);
    con.putText("mode ON" + blanks);
  } else {
    s.cheatMode = kCheatOff;
    con.putText("CHEAT mode OFF" + blanks);
  }
  endToggle(ctx);
}

void drawOrPass(Context& ctx, KeyResult& result) {
  GameState& s = ctx.state;
  Console& con = ctx.con;
  if (s.table.drawn == TurnDraw::None) {
    noteDraw(s.table, Side::Player);
    if (s.table.player.count >= kHandCapacity) {
      s.table.drawn = TurnDraw::HandFull;
      con.tone(440, 1);  // no room for another card; the next End passes
      return;
    }
    s.table.drawn = TurnDraw::Took;
    drawCard(ctx, Side::Player);
    toFirstCard(ctx);
    layOutHand(ctx);
    showTurnPrompt(ctx);
    con.setCursor(s.handTopRow, s.handLeftColumn);
    con.pauseSeconds(kAfterDrawSeconds);
    return;
  }
  con.setCursor(kMessageRow, kPassColumn);
  con.putText(std::string(kPassBlanks, ' '));
  con.setColor(color::kYellow, color::kBlack);
  con.setCursor(kMessageRow, 1);
  con.putLine(" Passing . . . .");
  con.setColor(color::kLightGrey, color::kBlack);
  con.waitSeconds(kPassSeconds);
  s.table.drawn = TurnDraw::None;
  result = KeyResult::Passed;
}

void showHelp(Context& ctx) {
  helpScreen(ctx);
  redrawBoard(ctx);
  restoreWildLabel(ctx);
  showTurnPrompt(ctx);
  toFirstCard(ctx);
}

KeyResult actOnKey(Context& ctx, const std::string& k) {
  KeyResult result = KeyResult::Continue;
  if (k == key::kUp || k == key::kDown || k == key::kLeft || k == key::kRight) {
    drawCursor(ctx, k);
  } else if (k == key::kEnd) {
    drawOrPass(ctx, result);
  } else if (k == key::kEnterKey) {
    if (playSelectedCard(ctx, ctx.state.cursorIndex) != Verdict::Accepted) {
      showRefusedBoard(ctx);
      result = KeyResult::Refused;
    } else {
      result = playAcceptedCard(ctx) ? KeyResult::PlayedMovesAgain : KeyResult::Played;
    }
  } else if (k == key::kEscKey) {
    closeProgram(ctx);
  } else if (k == "?" || k == "/") {
    showHelp(ctx);
  } else if (k == "S") {
    toggleSound(ctx);
  } else if (k == "C") {
    toggleCheat(ctx);
  }
  return result;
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
  return actOnKey(ctx, meant->key);
}

}  // namespace

void showTurnPrompt(Context& ctx) {
  Console& con = ctx.con;
  con.setCursor(kMessageRow, 1);
  if (ctx.state.soundMode == kTrue) con.tone(220, 1);
  const bool drawn = ctx.state.table.drawn != TurnDraw::None;
  ctx.state.board.prompt = drawn ? TurnPrompt::AfterDraw : TurnPrompt::Full;
  writePieces(con, drawn ? std::span<const PromptPiece>(kAfterDrawPrompt) : kFullPrompt);
}

std::optional<TurnClick> turnClickAt(const GameState& state, Click at) {
  const std::uint8_t owner = state.board.cells.at(at.row, at.column);
  if (owner == CardCells::kCardInPlay) return TurnClick{key::kEnd};
  if (owner != CardCells::kNothing && owner <= state.table.player.count) {
    if (owner == state.cursorIndex) return TurnClick{key::kEnterKey};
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
    // A refused card: the turn starts over, a draw already made still counts.
  }
}

}  // namespace telva
