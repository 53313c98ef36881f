#pragma once
// The PC's sixteen text colours on a terminal's colours. The PC numbers its colours with blue as
// bit 0 and red as bit 2; the terminal (ANSI) order is the other way round.

#include <vector>

#include "console/no_color.hpp"

namespace telva::term {

// What the terminal can show, from its colour and colour-pair counts.
enum class ColorDepth {
  Mono,     // no colours: brightness by bold, a background by reverse video
  Eight,    // 8 colours: the bright half of the PC colours by bold
  Sixteen,  // 16 colours or more: every PC colour as one of the terminal's first 16
};

struct ColorPlan {
  ColorDepth depth = ColorDepth::Mono;
  // Only as many pairs as combinations (as the Linux console and screen have): light grey on
  // black then uses pair 0, the terminal's own colours, to leave room for all the others.
  bool normalIsPairZero = false;
};
ColorPlan colorPlanFor(bool hasColors, int colors, int colorPairs);

// The terminal colour (0-15) of a PC colour (0-15).
int ansiColorOf(int pcColor);

// How to show a cell of foreground fg (0-31, 16-31 blinking) on background bg (0-7).
struct CellLook {
  int pair = 0;  // colour pair, 0 for the terminal's own colours
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};
CellLook cellLook(int fg, int bg, const ColorPlan& plan);

// A colour pair to set up: pair `number` is terminal colour fg on bg.
struct PairColors {
  int number;
  int fg;
  int bg;
  bool operator==(const PairColors&) const = default;
};
std::vector<PairColors> colorPairs(const ColorPlan& plan);

}  // namespace telva::term
