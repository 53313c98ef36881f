#include "screen/board.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "rules/card.hpp"
#include "screen/card_face.hpp"
#include "screen/hand_layout.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

constexpr std::string_view kHeaderName = "      T    E    L    V    A      ";
constexpr int kHeaderLineLength = 5;
constexpr std::string_view kCardInPlayLabel = "Card in Play";
constexpr int kCardInPlayLabelColumn = 67;
constexpr std::string_view kComputerHas = "Computer has  ";
constexpr std::string_view kAlertText = "T E L V A";
constexpr double kAlertSeconds = 2.0;
constexpr int kPlayerAlertColor = color::kYellow + color::kBlink;
constexpr int kComputerAlertColor = color::kLightCyan + color::kBlink;
constexpr int kStatusWidth = 79;  // row 25's fixed texts stop short of column 80

struct LegendPiece {
  std::string_view text;
  int fg;
};
constexpr LegendPiece kLegend[] = {
    {"  {S}", color::kYellow}, {"OUND mode is OFF.   ", color::kLightGrey},
    {"{C}", color::kYellow},   {"HEAT mode is OFF.    ", color::kLightGrey},
    {"{?}", color::kYellow},   {": Help.    ", color::kLightGrey},
    {"{Esc}", color::kYellow}, {": Quit.    ", color::kLightGrey},
};

struct WildLabel {
  std::string_view text;
  int fg;
};
// By Colour.
constexpr WildLabel kWildLabels[] = {
    {" Blue ", color::kLightBlue},
    {" Green ", color::kGreen},
    {"  Red ", color::kRed},
    {"Yellow", color::kYellow},
};

// The computer's card colour in the cheat modes, by Colour.
constexpr int kCheatColors[] = {color::kLightBlue, color::kGreen, color::kRed, color::kYellow,
                                color::kMagenta};

int cheatColor(CardCode code) {
  return kCheatColors[static_cast<int>(colourOf(code))];
}

std::string faceText(CardCode code) {
  return isCard(code) ? std::string(faceToken(faceOf(code))) : std::string{};
}

// A card of the cheat line with marks on: its colour's letter, W for a wild card.
std::string cheatLetter(CardCode code) {
  if (!isCard(code)) return {};
  return colourOf(code) == Colour::Wild ? "W" : std::string(1, colourLetter(colourOf(code)));
}

// Supercheat with marks on: the letter before the value ("R5", "GD2"); wild cards are named by
// their value alone ("W", "WD4").
std::string markedValue(CardCode code) {
  if (!isCard(code) || colourOf(code) == Colour::Wild) return faceText(code);
  std::string text = cheatLetter(code);
  text += faceText(code);
  return text;
}

// Writes as much of the text as fits before column 81 of the cursor's row, so the bottom row
// never wraps and the board never scrolls.
void putClipped(Console& con, std::string_view text) {
  const int room = std::max(0, kScreenColumns + 1 - con.cursorColumn());
  const auto shown = text.substr(0, std::min<std::size_t>(text.size(), room));
  if (!shown.empty()) con.putText(shown);
}

// As putNumber writes it: sign or blank, digits, one blank.
// (Built by appending: GCC 12's -Wrestrict misreads a literal added before a temporary string.)
std::string numberText(int n) {
  std::string text(1, n < 0 ? '-' : ' ');
  text += std::to_string(n < 0 ? -n : n);
  text += ' ';
  return text;
}

void oneCardAlert(Console& con, bool sound, int alertColor) {
  con.setCursor(kComputerRow, kAlertColumn);
  con.setColor(alertColor, color::kBlack);
  if (sound) con.tone(tone::kWarningHz, tone::kTicks);
  con.putText(kAlertText);
}

void eraseAlert(Console& con) {
  con.setCursor(kComputerRow, kAlertColumn);
  con.putText(std::string(kAlertText.size(), ' '));
}

void drawCardInPlay(Console& con, CardCells& cells, bool marks, CardCode card) {
  drawCardFace(con, card, kCardInPlayRow, kCardInPlayColumn, marks);
  cells.card(kCardInPlayRow, kCardInPlayColumn, CardCells::kCardInPlay);
}

// The computer's cards as the cheat setting shows them.
void drawComputerCards(Console& con, const Settings& settings, const HandCards& hand) {
  const int count = std::clamp<int>(hand.count, 0, kHandCapacity);
  for (int i = 1; i <= count; ++i) {
    const CardCode card = hand.cards[i];
    con.setColor(cheatColor(card), color::kBlack);
    std::string shown;
    if (settings.cheat == Cheat::ByColour)
      shown = settings.marks ? cheatLetter(card) : std::string{glyph::kBlock};
    else
      shown = settings.marks ? markedValue(card) : faceText(card);
    shown += ' ';
    putClipped(con, shown);
  }
}

}  // namespace

TableView boardView(const HandState& hand) {
  const bool playersTurn = hand.toMove() == Side::Player;
  return TableView(hand.table, Side::Player, playersTurn ? hand.drawn() : TurnDraw::None,
                   playersTurn && hand.phase() == Phase::ColourToName)
      .withOpponentShown();
}

void drawHeader(Console& con) {
  con.setCursor(kHeaderRow, kHeaderColumn);
  con.setColor(color::kLightGrey, color::kBlack);
  const std::string line(kHeaderLineLength, glyph::kHorizontal);
  con.putText(line);
  con.putText(kHeaderName);
  con.putText(line);
  con.setColor(color::kLightGrey, color::kBlack);
}

void drawPlayArea(Console& con, CardCells& cells, const Settings& settings,
                  const TableView& table) {
  const int savedRow = con.cursorRow();
  const int savedColumn = con.cursorColumn();

  con.setColor(color::kLightGrey, color::kBlack);
  // The bottom borders of a fourth row of cards go under the computer's line.
  cells.covered(kComputerRow, 1, kScreenColumns);
  con.setCursor(kComputerRow, 1);
  con.putText(std::string(kCardInPlayLabelColumn - 1, ' '));
  con.putText(kCardInPlayLabel);
  con.setCursor(kComputerRow, 1);
  con.putText(kComputerHas);

  const HandCards* cards = table.opponentShown();
  if (settings.cheat != Cheat::Off && cards != nullptr) {
    drawComputerCards(con, settings, *cards);
  } else {
    const int count = std::clamp<int>(table.opponentCount(), 0, kHandCapacity);
    for (int i = 1; i <= count; ++i) putClipped(con, std::string{glyph::kBlock, ' '});
  }
  con.setColor(color::kLightGrey, color::kBlack);
  putClipped(con, "=");
  putClipped(con, numberText(table.opponentCount()));

  con.restoreCursor(savedRow, savedColumn);
}

void redrawBoard(Context& ctx, const TableView& table) {
  Console& con = ctx.con;
  con.setColor(color::kLightGrey, color::kBlack);
  con.clearScreen();
  CardCells& cells = ctx.drawn.board.cells;
  cells.clear();
  drawHeader(con);
  layOutHand(con, ctx.drawn, table.hand(), ctx.settings.marks);
  // Drawn after the hand: it covers the cells that cards 21 and 28 share with it.
  drawCardInPlay(con, cells, ctx.settings.marks, table.cardInPlay());
  con.setColor(color::kLightGrey, color::kBlack);
  drawPlayArea(con, cells, ctx.settings, table);
  if (table.hand().count == 1) {
    oneCardAlert(con, ctx.settings.sound, kPlayerAlertColor);
    con.setColor(color::kLightGrey, color::kBlack);
    con.waitSeconds(kAlertSeconds);
    eraseAlert(con);
  }
}

void refreshPlayArea(Console& con, CardCells& cells, const Settings& settings,
                     const TableView& table) {
  con.setColor(color::kLightGrey, color::kBlack);
  for (int row : {kWildLabelRow, kComputerRow}) {
    con.setCursor(row, 1);
    con.putText(std::string(kStatusWidth, ' '));
    cells.covered(row, 1, kStatusWidth);
  }
  drawCardInPlay(con, cells, settings.marks, table.cardInPlay());
  con.setColor(color::kLightGrey, color::kBlack);
  drawPlayArea(con, cells, settings, table);
  if (table.opponentCount() == 1) {
    oneCardAlert(con, settings.sound, kComputerAlertColor);
    con.waitSeconds(kAlertSeconds);
    // Still in the alert's colour: the blanks look the same either way.
    eraseAlert(con);
    con.setColor(color::kLightGrey, color::kBlack);
  }
}

void showKeyLegend(Console& con, bool firstGame) {
  con.setCursor(kComputerRow, 1);
  for (const LegendPiece& piece : kLegend) {
    con.setColor(piece.fg, color::kBlack);
    con.putText(piece.text);
  }
  con.setColor(color::kLightGrey, color::kBlack);
  // Longer in the first game, when the player is new to the keys.
  con.pauseSeconds(firstGame ? kFirstLegendSeconds : kLaterLegendSeconds);
}

void showWildLabel(Console& con, CardCells& cells, Colour colour) {
  if (colour == Colour::Wild) return;
  const WildLabel& label = kWildLabels[static_cast<int>(colour)];
  con.setCursor(kWildLabelRow, kWildLabelColumn);
  con.setColor(label.fg, color::kBlack);
  con.putText(label.text);
  cells.covered(kWildLabelRow, kWildLabelColumn, static_cast<int>(label.text.size()));
  con.setColor(color::kLightGrey, color::kBlack);
}

}  // namespace telva
