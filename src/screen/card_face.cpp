#include "screen/card_face.hpp"

#include <string>
#include <string_view>

#include "rules/card.hpp"
#include "screen/layout.hpp"

namespace telva {

namespace {

const std::string kTopBorder =
    std::string(1, glyph::kTopLeft) + std::string(7, glyph::kHorizontal) + glyph::kTopRight;
const std::string kBottomBorder =
    std::string(1, glyph::kBottomLeft) + std::string(7, glyph::kHorizontal) + glyph::kBottomRight;
const std::string kVerticalLine(1, glyph::kVertical);
const std::string kInteriorBlanks(kCardWidth - 2, ' ');
const std::string kInteriorBlocks(kCardWidth - 2, glyph::kBlock);

bool isEmptySlot(CardCode code) {
  return code == 0 || code > kDeckSize;
}
bool isYellowCard(CardCode code) {
  return isCard(code) && colourOf(code) == Colour::Yellow;
}

// By Colour: yellow cards are brown, with yellow blocks.
constexpr int kBackgrounds[] = {color::kBlue, color::kGreen, color::kRed, color::kBrown,
                                color::kMagenta};

}  // namespace

void drawCardFrame(Console& con, int r, int c) {
  con.setCursor(r, c);
  con.putText(kTopBorder);
  for (int i = 1; i <= 3; ++i) {
    con.setCursor(r + i, c);
    con.putText(kVerticalLine);
    con.setCursor(r + i, c + kCardWidth - 1);
    con.putText(kVerticalLine);
  }
  con.setCursor(r + 4, c);
  con.putText(kBottomBorder);
  con.setCursor(r, c);
}

namespace {

void writeFaceText(Console& con, CardCode code, std::string_view token, int r, int c,
                   int background) {
  con.setColor(color::kWhite, background);
  con.setCursor(r + 1, c + 2);
  if (token == "D2") {
    con.putText("Draw");
    con.setCursor(r + 2, c + 2);
    con.putText("Two");
  } else if (token == "WD4") {
    con.putText("Wild");
    con.setCursor(r + 2, c + 2);
    con.putText("Draw");
    con.setCursor(r + 3, c + 2);
    con.putText("Four");
  } else if (token == "W") {
    con.putText("Wild");
  } else if (token == "S") {
    con.putText("Skip");
  } else if (token == "R") {
    // The only word as wide as the interior.
    con.setCursor(r + 1, c + 1);
    con.putText("Reverse");
  } else {
    con.putText(token);
    if (isYellowCard(code) && token.size() == 1) {
      // Yellow is shown by blocks; the blank keeps a brown cell beside the digit.
      con.setColor(color::kYellow, background);
      std::string blocks(5, glyph::kBlock);
      blocks[0] = ' ';
      con.putText(blocks);
    }
  }
}

// The colour's letter in the bottom-right cell of the interior, in the face text's colours, for
// players who cannot tell the colours apart. Wild cards say what they are in words.
void writeColourMark(Console& con, CardCode code, int r, int c, int background) {
  if (!isCard(code) || colourOf(code) == Colour::Wild) return;
  con.setColor(color::kWhite, background);
  con.setCursor(r + kMarkRow, c + kMarkColumn);
  con.putText(std::string(1, colourLetter(colourOf(code))));
}

}  // namespace

int cardBackground(CardCode code) {
  if (isEmptySlot(code)) return color::kBlack;
  return kBackgrounds[static_cast<int>(colourOf(code))];
}

namespace {

// The frame in light grey and the card's ground: brown with yellow blocks for a yellow card.
void drawFrameAndGround(Console& con, int r, int c, int background, bool yellow) {
  con.setColor(color::kLightGrey, background);
  con.setCursor(r, c);
  con.putText(kTopBorder);
  for (int i = 1; i <= 3; ++i) {
    con.setCursor(r + i, c);
    con.putText(kVerticalLine);
    if (yellow && i >= 2) {
      con.setColor(color::kYellow, color::kBlack);
      con.putText(kInteriorBlocks);
      // The first title card at the screen's corner keeps the white of this colour switch on the
      // rest of its frame.
      const bool atCorner = r == 1 && c == 1;
      con.setColor(atCorner ? color::kWhite : color::kLightGrey, background);
    } else {
      con.putText(kInteriorBlanks);
    }
    con.putText(kVerticalLine);
  }
  con.setCursor(r + 4, c);
  con.putText(kBottomBorder);
}

}  // namespace

void drawCardFace(Console& con, CardCode code, int row, int column, bool marks) {
  const std::string_view token = isCard(code) ? faceToken(faceOf(code)) : std::string_view{};
  const int background = cardBackground(code);
  drawFrameAndGround(con, row, column, background, isYellowCard(code));
  writeFaceText(con, code, token, row, column, background);
  if (marks) writeColourMark(con, code, row, column, background);
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(row, column);
}

}  // namespace telva
