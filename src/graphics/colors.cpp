/*
 * Converts game colours, red in the low byte, to hue, saturation and value and back. Both
 * directions work in fractions of 1 and degrees of hue, and both truncate, so a round trip can
 * lose a step.
 */
#include "graphics/colors.h"

#include <algorithm>
#include <cmath>

namespace ludora {

uint32_t ColorFromHsv(double h, double s, double v) {
  double hue = 360.0 * h / 255.0;
  // Hue 255 is the full circle and wraps to red. Unwrapped, it would be sector 6, fall into the
  // default case and come out magenta.
  if (hue >= 360.0) hue = 0;
  s /= 255.0;
  v /= 255.0;
  double r = v, g = v, b = v;
  if (s != 0) {
    // Hue 85 is 120 degrees: sector 2 with f = 0, so t equals p and full saturation and value give
    // pure green.
    const int sector = static_cast<int>(std::trunc(hue / 60.0));
    const double f = hue / 60.0 - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
      case 0: r = v, g = t, b = p; break;
      case 1: r = q, g = v, b = p; break;
      case 2: r = p, g = v, b = t; break;
      case 3: r = p, g = q, b = v; break;
      case 4: r = t, g = p, b = v; break;
      default: r = v, g = p, b = q; break;
    }
  }
  // Clamps before the cast, because converting a double outside the integer's range is undefined;
  // NaN becomes 0.
  auto byte = [](double c) {
    const double x = std::trunc(255.0 * c);
    return static_cast<uint32_t>(std::clamp(std::isnan(x) ? 0.0 : x, 0.0, 255.0));
  };
  return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

Hsv HsvOfColor(uint32_t color) {
  const double r = (color & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0, b = ((color >> 16) & 0xFF) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double delta = max - min;
  const double saturation = max == 0 ? 0 : delta / max;
  double hue = 0;
  // Greys and black have delta 0 and keep hue 0, which avoids dividing by it.
  if (saturation != 0) {
    if (r == max) hue = 60 * (g - b) / delta;
    else if (g == max) hue = 60 * (b - r) / delta + 120;
    else hue = 60 * (r - g) / delta + 240;
    // Red highest with more blue than green comes out negative: 0xFF00FF gives -60, so 300 degrees
    // and a returned hue of 212.
    if (hue < 0) hue += 360;
  }
  return {static_cast<int>(std::trunc(255 * hue / 360)), static_cast<int>(std::trunc(255 * saturation)),
          static_cast<int>(std::trunc(255 * max))};
}

}  // namespace ludora
