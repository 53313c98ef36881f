/*
 * Holds the turn prompt's two forms as tables of pieces, and writes the one that fits the hand's
 * phase. The form is recorded in the board, so that a click can be looked up in the same table
 * that drew the line.
 */
#include "screen/turn_prompt.hpp"

#include <string_view>

#include "screen/layout.hpp"

namespace telva {

namespace {

constexpr std::string_view kArrows = "\x1b \x18 \x19 \x1a ";  // left, up, down, right
// The arrows sit at even indices because a blank follows each one.
static_assert(kArrows[0] == glyph::kArrowLeft && kArrows[2] == glyph::kArrowUp &&
              kArrows[4] == glyph::kArrowDown && kArrows[6] == glyph::kArrowRight);

constexpr PromptPiece kFullPrompt[] = {
    {"Your turn.  ", color::kYellow}, {kArrows, color::kLightGrey},
    {"  ", color::kLightGrey},        {"{S}", color::kLightGrey, Key('S')},
    {" ", color::kLightGrey},         {"{C}", color::kLightGrey, Key('C')},
    {" ", color::kLightGrey},         {"{?}", color::kLightGrey, Key('?')},
    {"   ", color::kLightGrey},       {"{Enter}", color::kLightGrey, key::kEnterKey},
    {" ", color::kLightGrey},         {"{End}", color::kLightGrey, key::kEnd},
    {"     ", color::kLightGrey},
};
// The eight closing blanks reach column 53 and so wipe the {End} of the full prompt, which stands
// at columns 45 to 49.
constexpr PromptPiece kAfterDrawPrompt[] = {
    {"Your turn.  ", color::kYellow},        {" Play a card or Pass.   ", color::kYellow},
    {"{?}", color::kLightGrey, Key('?')},    {" ", color::kLightGrey},
    {"{End}", color::kLightGrey, key::kEnd}, {"        ", color::kLightGrey},
};

}  // namespace

std::span<const PromptPiece> turnPromptPieces(TurnPrompt form) {
  // The tables differ in length, so one is made a span explicitly to give both branches a common
  // type.
  return form == TurnPrompt::AfterDraw ? std::span<const PromptPiece>(kAfterDrawPrompt)
                                       : kFullPrompt;
}

void showTurnPrompt(Console& con, BoardView& board, const TableView& table, bool sound) {
  // writePieces starts at the text cursor, so this fixes the line's first column as 1.
  con.setCursor(kMessageRow, 1);
  if (sound) con.tone(tone::kPromptHz, tone::kTicks);
  const bool drawn = table.drawn() != TurnDraw::None;
  board.prompt = drawn ? TurnPrompt::AfterDraw : TurnPrompt::Full;
  writePieces(con, turnPromptPieces(board.prompt));
}

}  // namespace telva
