// Colour arithmetic on game colours 0xBBGGRR: merging (base/color.h) and the HSV
// conversions (components are bytes 0..255; hue 0..255 covers the circle).
#pragma once

#include <cstdint>

#include "base/color.h"

namespace ludora {

uint32_t ColorFromHsv(double h, double s, double v);
struct Hsv {
  int hue = 0, saturation = 0, value = 0;
};
Hsv HsvOfColor(uint32_t color);

}  // namespace ludora
