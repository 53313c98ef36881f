#include "terminal/term_colors.hpp"

#include "console/screen.hpp"

namespace telva::term {

namespace {

constexpr int kBright = 8;
constexpr int kBlinking = 16;
constexpr int kNormal = 7;  // light grey, the PC's normal text colour

int foregroundsOf(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::Sixteen:
      return 16;
    case ColorDepth::Eight:
      return 8;
    case ColorDepth::Mono:
      break;
  }
  return 0;
}

// Light grey on black comes out as 0, the others as 1 up to foregrounds x backgrounds - 1, so
// that every combination fits in exactly that many pairs when pair 0 has to serve.
int combination(int colour, int bg) {
  return (colour ^ kNormal) * kCellBackgrounds + bg;
}

int pairNumber(int colour, int bg, const ColorPlan& plan) {
  const int n = combination(colour, bg);
  if (n == 0 && !plan.normalIsPairZero) return foregroundsOf(plan.depth) * kCellBackgrounds;
  return n;
}

}  // namespace

ColorPlan colorPlanFor(bool hasColors, int colors, int colorPairs) {
  ColorPlan plan;
  if (!hasColors) return plan;
  for (ColorDepth depth : {ColorDepth::Sixteen, ColorDepth::Eight}) {
    const int combinations = foregroundsOf(depth) * kCellBackgrounds;
    if (colors >= foregroundsOf(depth) && colorPairs >= combinations) {
      plan.depth = depth;
      plan.normalIsPairZero = colorPairs == combinations;
      return plan;
    }
  }
  return plan;
}

int ansiColorOf(int pcColor) {
  // Swap bit 0 (blue on the PC) and bit 2 (red on the PC); green and brightness stay.
  const int blue = pcColor & 1;
  const int red = (pcColor >> 2) & 1;
  return (pcColor & ~5) | (blue << 2) | red;
}

CellLook cellLook(int fg, int bg, const ColorPlan& plan) {
  CellLook look;
  look.blink = fg >= kBlinking;
  const int colour = fg % kBlinking;
  switch (plan.depth) {
    case ColorDepth::Sixteen:
      look.pair = pairNumber(colour, bg, plan);
      break;
    case ColorDepth::Eight:
      look.pair = pairNumber(colour % kBright, bg, plan);
      look.bold = colour >= kBright;
      break;
    case ColorDepth::Mono:
      look.bold = colour >= kBright;
      look.reverse = bg != 0;
      break;
  }
  return look;
}

std::vector<PairColors> colorPairs(const ColorPlan& plan) {
  std::vector<PairColors> pairs;
  for (int colour = 0; colour < foregroundsOf(plan.depth); ++colour) {
    for (int bg = 0; bg < kCellBackgrounds; ++bg) {
      const int number = pairNumber(colour, bg, plan);
      if (number != 0) pairs.push_back({number, ansiColorOf(colour), ansiColorOf(bg)});
    }
  }
  return pairs;
}

}  // namespace telva::term
