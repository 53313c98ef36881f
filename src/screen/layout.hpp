#pragma once
// Screen positions, colours and tones the game uses in more than one place: where things go on the
// 25 x 80 board, for every layer that draws, from the cards up.

namespace telva {

namespace color {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
inline constexpr int kBlink = 16;
}  // namespace color

// PC characters of the board.
namespace glyph {
inline constexpr char kVertical = static_cast<char>(179);
inline constexpr char kTopRight = static_cast<char>(191);
inline constexpr char kBottomLeft = static_cast<char>(192);
inline constexpr char kHorizontal = static_cast<char>(196);
inline constexpr char kBottomRight = static_cast<char>(217);
inline constexpr char kTopLeft = static_cast<char>(218);
inline constexpr char kBlock = static_cast<char>(219);
inline constexpr char kArrowUp = 24;
inline constexpr char kArrowDown = 25;
inline constexpr char kArrowRight = 26;
inline constexpr char kArrowLeft = 27;
}  // namespace glyph

inline constexpr int kHeaderRow = 1;
inline constexpr int kHeaderColumn = 17;
inline constexpr int kHandTopRow = 3;
inline constexpr int kHandLeftColumn = 1;
inline constexpr int kHandRightColumn = 67;
inline constexpr int kCardColumnStride = 11;
inline constexpr int kCardRowStride = 6;
inline constexpr int kCardsPerRow = 7;
inline constexpr int kCardWidth = 9;
inline constexpr int kCardHeight = 5;
// Where a card's colour letter stands, from its top-left corner: the interior's bottom-right cell.
inline constexpr int kMarkRow = 3;
inline constexpr int kMarkColumn = 7;
// A hand's results: the winner on the result row, the games won below it, the totals on the
// message row.
inline constexpr int kResultRow = 18;
inline constexpr int kWinsRow = kResultRow + 1;
inline constexpr int kCardInPlayRow = 19;
inline constexpr int kCardInPlayColumn = 68;
inline constexpr int kMessageRow = 20;
inline constexpr int kRefusalRow = 22;  // refusals and the play-again question
inline constexpr int kWildLabelRow = 24;
inline constexpr int kWildLabelColumn = 69;
inline constexpr int kComputerRow = 25;
inline constexpr int kAlertColumn = 55;

// The board's tones, each a clock tick long.
namespace tone {
inline constexpr int kTicks = 1;
inline constexpr int kHandOverHz = 880;  // the hand is over, before its result
inline constexpr int kWarningHz = 440;   // a card refused, a full hand's draw, a last card
inline constexpr int kPromptHz = 220;    // the turn's prompt, the question, sound turned on
inline constexpr int kRenewalHz = 220;   // the deck comes round again, with sound on or off
}  // namespace tone

}  // namespace telva
