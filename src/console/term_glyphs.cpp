#include "console/term_glyphs.hpp"

#include <array>

namespace telva::term {

namespace {

// Codes 0-31 show as the PC's picture characters, 127 as a house.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr std::array<char32_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// Letters 128-165 without their accents; '?' where no plain letter fits.
constexpr char kPlainLetters[] = "CueaaaaceeeiiiAAE??ooouuyOUc?Y?faiounN";

// One glyph with the codes that fall back to it. Unlisted places are filled with 0 by the
// language; the full block uses all five, so a sixth code would need a larger array.
struct LineCodes {
  LineGlyph glyph;
  std::array<int, 5> codes;  // 0 pads the list
};

// Double and mixed lines fall back to single ones; half blocks to the full block.
constexpr LineCodes kLineCodes[] = {
    {LineGlyph::VLine, {179, 186}},
    {LineGlyph::HLine, {196, 205}},
    {LineGlyph::ULCorner, {218, 201, 213, 214}},
    {LineGlyph::URCorner, {191, 187, 184, 183}},
    {LineGlyph::LLCorner, {192, 200, 212, 211}},
    {LineGlyph::LRCorner, {217, 188, 190, 189}},
    {LineGlyph::LTee, {195, 204, 198, 199}},
    {LineGlyph::RTee, {180, 185, 181, 182}},
    {LineGlyph::TTee, {194, 203, 209, 210}},
    {LineGlyph::BTee, {193, 202, 207, 208}},
    {LineGlyph::Plus, {197, 206, 215, 216}},
    {LineGlyph::Block, {219, 220, 221, 222, 223}},
    {LineGlyph::Checker, {176, 177, 178}},
    {LineGlyph::UArrow, {24, 30}},
    {LineGlyph::DArrow, {25, 31}},
    {LineGlyph::LArrow, {27, 17}},
    {LineGlyph::RArrow, {26, 16}},
    {LineGlyph::Diamond, {4}},
    {LineGlyph::Bullet, {7, 249, 250, 254}},
    {LineGlyph::Degree, {248}},
    {LineGlyph::PlusMinus, {241}},
    {LineGlyph::LessEqual, {243}},
    {LineGlyph::GreaterEqual, {242}},
    {LineGlyph::Pi, {227}},
    {LineGlyph::Sterling, {156}},
};

// The line glyph of every code, looked up once when the program is built.
constexpr std::array<LineGlyph, 256> kLineGlyphs = [] {
  std::array<LineGlyph, 256> glyphs{};
  glyphs.fill(LineGlyph::None);
  // The first entry to name a code keeps it. Zeros must be skipped: the padding of the first entry
  // would otherwise turn code 0, a blank, into a vertical line.
  for (const LineCodes& entry : kLineCodes)
    for (int code : entry.codes)
      if (code != 0 && glyphs[code] == LineGlyph::None) glyphs[code] = entry.glyph;
  return glyphs;
}();

LineGlyph lineGlyphOf(std::uint8_t pc) {
  // The table has 256 entries, so no byte can fall outside it.
  return kLineGlyphs[pc];
}

// The ASCII stand-in, also what a terminal without line drawing would want.
char asciiOf(std::uint8_t pc, LineGlyph line) {
  // The order of the tests matters. Printable ASCII stands for itself, then come the two blanks,
  // then the letters, and only the rest is judged by its line glyph.
  if (pc >= 32 && pc < 127) return static_cast<char>(pc);
  if (pc == 0 || pc == 255) return ' ';
  // Code 130 is entry 2, a plain e. Code 156 also lands here and gives '?', although it has a line
  // glyph, so the switch never sees Sterling.
  if (pc >= 128 && pc <= 165) return kPlainLetters[pc - 128];
  switch (line) {
    case LineGlyph::VLine:
      return '|';
    case LineGlyph::HLine:
      return '-';
    case LineGlyph::Block:
    case LineGlyph::Checker:
      return '#';
    case LineGlyph::UArrow:
      return '^';
    case LineGlyph::DArrow:
      return 'v';
    case LineGlyph::LArrow:
      return '<';
    case LineGlyph::RArrow:
      return '>';
    case LineGlyph::Diamond:
      return '+';
    case LineGlyph::Bullet:
      return 'o';
    case LineGlyph::Degree:
      return '\'';
    case LineGlyph::PlusMinus:
      return '#';
    case LineGlyph::LessEqual:
      return '<';
    case LineGlyph::GreaterEqual:
      return '>';
    case LineGlyph::Pi:
      return '*';
    // Codes with neither a letter nor a line glyph end here, such as 1 or 127.
    case LineGlyph::None:
      return '?';
    // The double corner 201 was mapped to ULCorner and so becomes '+'. A glyph added to the enum
    // without a case of its own would get '+' too.
    default:
      return '+';  // corners, tees and crossings
  }
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t pc) {
  if (pc < 32) return kLowGlyphs[pc];
  // Codes 32 to 126 have the same numbers in Unicode. With 127 handled apart, the last table is
  // only reached with 128 to 255, which gives entries 0 to 127.
  if (pc < 127) return pc;
  if (pc == 127) return 0x2302;
  return kHighGlyphs[pc - 128];
}

NarrowGlyph narrowGlyph(std::uint8_t pc) {
  const LineGlyph line = lineGlyphOf(pc);
  // Both forms are always filled in, so the caller can choose: 186 gives VLine and '|', 65 gives
  // None and 'A'.
  return NarrowGlyph{line, asciiOf(pc, line)};
}

}  // namespace telva::term
