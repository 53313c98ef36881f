#include "play/human_player.hpp"

#include <cctype>
#include <string>

#include "play/toggles.hpp"
#include "screen/board.hpp"
#include "screen/card_cursor.hpp"
#include "screen/grid_presenter.hpp"
#include "screen/layout.hpp"
#include "screen/prompt_line.hpp"
#include "screen/title_help.hpp"
#include "screen/turn_prompt.hpp"
#include "text/console_lines.hpp"
#include "text/words.hpp"

namespace telva {

namespace {

constexpr int kRefusalBlanks = 50;
constexpr double kRefusalSeconds = 2.5;

// What a key at the turn prompt came to: nothing yet (or a setting toggled), an action, a refused
// card or leaving.
enum class KeyResult { Continue, Toggled, Play, Draw, Pass, Refused, Quit };

Key upperCase(Key k) {
  if (!k.extended) k.ch = static_cast<char>(std::toupper(static_cast<unsigned char>(k.ch)));
  return k;
}

// "What color?  ( B G R Y )": each letter in its colour, and a click on a letter names it.
constexpr PromptPiece kColourPrompt[] = {
    {"What color?  ( ", color::kYellow},
    {"B", color::kLightBlue, Key('B')},
    {" ", color::kLightBlue},
    {"G", color::kGreen, Key('G')},
    {" ", color::kGreen},
    {"R", color::kRed, Key('R')},
    {" ", color::kRed},
    {"Y", color::kYellow, Key('Y')},
    {" )", color::kYellow},
};

Colour askColour(Console& con) {
  con.setCursor(kMessageRow, 1);
  writePieces(con, kColourPrompt);
  con.setColor(color::kLightGrey, color::kBlack);
  for (;;) {
    const Input in = con.waitInput();
    std::optional<Key> k = keyOf(in);
    if (const std::optional<Click> at = clickOf(in))
      k = at->row == kMessageRow ? colourClickAt(at->column) : std::nullopt;
    if (!k || k->extended) continue;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(k->ch)));
    for (Colour c : kSuits)
      if (letter == colourLetter(c)) return c;
  }
}

void startTurn(Context& ctx, const TableView& view) {
  showTurnPrompt(ctx.con, ctx.drawn.board, view, ctx.settings.sound);
  highlightFirstCard(ctx.con, ctx.drawn, view.hand());
  toFirstCard(ctx.con, ctx.drawn.view);
  // Keys typed while the last move ran are not meant for this turn.
  while (ctx.con.readInput()) {
  }
}

void refuse(Console& con, const std::string& message) {
  sayAndTell(con, Message{"refused", message});
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  con.tone(tone::kWarningHz, tone::kTicks);
  con.setColor(color::kYellow, color::kBlack);
  con.setCursor(kRefusalRow, 1);
  con.putText(message);
  con.waitSeconds(kRefusalSeconds);
  con.setCursor(kRefusalRow, 1);
  con.putText(std::string(kRefusalBlanks, ' '));
  con.restoreCursor(row, column);
}

}  // namespace

Verdict playSelectedCard(Console& con, const TableView& view, int slot) {
  const Verdict verdict = view.verdict(slot);
  if (verdict == Verdict::MustPlayColour) {
    const std::optional<Colour> c = view.currentColour();
    const std::string colour =
        c && *c != Colour::Wild ? std::string(colourWord(*c)) + " " : std::string();
    refuse(con, "You must play your " + colour + "cards first.");
  } else if (verdict == Verdict::WrongCard) {
    refuse(con, "Can't play that card:  Wrong color or value.");
  }
  return verdict;
}

namespace {

// The card under the card cursor offered: accepted, or refused with its reason and the board
// drawn again.
KeyResult offerCard(Context& ctx, const TableView& view) {
  if (playSelectedCard(ctx.con, view, ctx.drawn.view.cursor) == Verdict::Accepted)
    return KeyResult::Play;
  redrawBoard(ctx, view);
  restoreWildLabel(ctx.con, ctx.drawn.board.cells, view);
  return KeyResult::Refused;
}

void showHelp(Context& ctx, const TableView& view) {
  // The phone layout shows the rules with its own words on the taps; the board's page is read
  // out as it shows.
  if (ctx.con.speaks()) {
    Message help{"help", ""};
    help.fields.texts("rules", rulesParagraphs());
    tellOnly(ctx.con, help);
  }
  helpScreen(ctx.con, ctx.drawn.board.cells);
  redrawBoard(ctx, view);
  restoreWildLabel(ctx.con, ctx.drawn.board.cells, view);
  showTurnPrompt(ctx.con, ctx.drawn.board, view, ctx.settings.sound);
  toFirstCard(ctx.con, ctx.drawn.view);
}

// For a listener: the card the card cursor has come to.
void sayCursorCard(Context& ctx, const HandCards& hand) {
  if (!ctx.con.speaks()) return;
  const int slot = ctx.drawn.view.cursor;
  if (slot < 1 || slot > hand.count) return;
  ctx.con.say(cardWords(hand.cards[slot]) + ", card " + std::to_string(slot) + " of " +
              std::to_string(hand.count) + ".");
}

KeyResult actOnKey(Context& ctx, Settings& settings, const TableView& view, Key k) {
  if (k == key::kUp || k == key::kDown || k == key::kLeft || k == key::kRight) {
    drawCursor(ctx.con, ctx.drawn, view.hand(), k);
    sayCursorCard(ctx, view.hand());
  } else if (k == key::kEnd) {
    return view.drawn() == TurnDraw::None ? KeyResult::Draw : KeyResult::Pass;
  } else if (k == key::kEnterKey) {
    return offerCard(ctx, view);
  } else if (k == key::kEscKey) {
    return KeyResult::Quit;
  } else if (k.isChar('?') || k.isChar('/')) {
    showHelp(ctx, view);
  } else if (k.isChar('S')) {
    toggleSound(ctx.con, ctx.drawn.board.cells, settings, view);
    return KeyResult::Toggled;
  } else if (k.isChar('C')) {
    toggleCheat(ctx.con, ctx.drawn.board.cells, settings, view);
    return KeyResult::Toggled;
  }
  return KeyResult::Continue;
}

// A card tapped in the phone layout: the card cursor goes to it and it is offered.
KeyResult actOnTap(Context& ctx, const TableView& view, CardTap tap) {
  if (tap.slot < 1 || tap.slot > view.hand().count || tap.slot > kHandCapacity)
    return KeyResult::Continue;
  drawCursorTo(ctx.con, ctx.drawn, view.hand(), tap.slot);
  return offerCard(ctx, view);
}

// A click does what the key it stands for does; on another card it moves the cursor there.
KeyResult actOnInput(Context& ctx, Settings& settings, const TableView& view, const Input& in) {
  if (const std::optional<CardTap> tap = cardTapOf(in)) return actOnTap(ctx, view, *tap);
  const std::optional<Click> at = clickOf(in);
  if (!at) return actOnKey(ctx, settings, view, upperCase(std::get<Key>(in)));
  const std::optional<TurnClick> meant = turnClickAt(ctx.drawn, view.hand().count, *at);
  if (!meant) return KeyResult::Continue;
  if (meant->slot != 0) {
    drawCursorTo(ctx.con, ctx.drawn, view.hand(), meant->slot);
    sayCursorCard(ctx, view.hand());
    return KeyResult::Continue;
  }
  return actOnKey(ctx, settings, view, *meant->key);
}

}  // namespace

Decision HumanPlayer::choose(const TableView& view) {
  Context& ctx = ctx_;
  if (view.colourToName()) return NameColour{askColour(ctx.con)};
  // Right after the player's own draw the turn goes on as the draw left it.
  bool fresh = view.drawn() == TurnDraw::None;
  for (;;) {
    if (fresh) startTurn(ctx, view);
    fresh = true;
    KeyResult result = KeyResult::Continue;
    while (result == KeyResult::Continue || result == KeyResult::Toggled) {
      result = actOnInput(ctx, settings_, view, ctx.con.waitInput());
      if (result == KeyResult::Toggled && settingsChanged_) settingsChanged_();
    }
    switch (result) {
      case KeyResult::Play:
        return Play{ctx.drawn.view.cursor, std::nullopt};
      case KeyResult::Draw:
        return Draw{};
      case KeyResult::Pass:
        return Pass{};
      case KeyResult::Quit:
        return std::nullopt;
      case KeyResult::Refused:
      case KeyResult::Continue:
      case KeyResult::Toggled:
        break;  // a refused card: the turn starts over, a draw already made still counts
    }
  }
}

std::optional<TurnClick> turnClickAt(const BoardDrawn& drawn, int handCount, Click at) {
  const std::uint8_t owner = drawn.board.cells.at(at.row, at.column);
  if (owner == CardCells::kCardInPlay) return TurnClick{key::kEnd, 0};
  if (owner != CardCells::kNothing && owner <= handCount) {
    if (owner == drawn.view.cursor) return TurnClick{key::kEnterKey, 0};
    return TurnClick{std::nullopt, owner};
  }
  if (at.row != kMessageRow) return std::nullopt;
  if (auto k = pieceKeyAt(turnPromptPieces(drawn.board.prompt), 1, at.column))
    return TurnClick{*k, 0};
  return std::nullopt;
}

std::optional<Key> colourClickAt(int column) {
  return pieceKeyAt(kColourPrompt, 1, column);
}

}  // namespace telva
