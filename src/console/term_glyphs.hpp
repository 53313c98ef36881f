#pragma once
// How a PC character (code page 437) looks on a terminal: as its Unicode character where the
// locale is UTF-8, or as a line-drawing character or a plain ASCII stand-in where it is not.

#include <cstdint>

namespace telva::term {

// The Unicode character that shows a PC code. Code 0 shows as a blank, as on the PC screen.
char32_t cp437ToUnicode(std::uint8_t pc);

// The terminal's line-drawing set (what curses calls the alternate character set).
enum class LineGlyph {
  None,
  VLine,
  HLine,
  ULCorner,
  URCorner,
  LLCorner,
  LRCorner,
  LTee,
  RTee,
  TTee,
  BTee,
  Plus,
  Block,
  Checker,
  UArrow,
  DArrow,
  LArrow,
  RArrow,
  Diamond,
  Bullet,
  Degree,
  PlusMinus,
  LessEqual,
  GreaterEqual,
  Pi,
  Sterling,
};

// A PC code outside a UTF-8 locale: a line-drawing glyph when one fits (double lines become
// single ones), else `ascii`, a printable ASCII character that stands in for it.
struct NarrowGlyph {
  LineGlyph line = LineGlyph::None;
  char ascii = '?';
};
NarrowGlyph narrowGlyph(std::uint8_t pc);

}  // namespace telva::term
