/*
 * Packs a colour and its alpha, clamped and rounded, into one word: alpha 0.5 puts 128 in the top
 * byte.
 */
#include <algorithm>
#include <cmath>

#include "graphics/render_device.h"

namespace ludora {

uint32_t DeviceColor(uint32_t bgr, double alpha) {
  const double a = std::nearbyint(std::min(255.0, std::max(0.0, 255.0 * alpha)));
  const uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
  return r | (g << 8) | (b << 16) | (static_cast<uint32_t>(std::isnan(a) ? 0 : a) << 24);
}

}  // namespace ludora
