/*
 * Mixes two packed colours one byte channel at a time, leaving the top byte 0.
 */
#include "base/color.h"

#include <algorithm>
#include <cmath>

namespace ludora {

uint32_t MergeColor(uint32_t c1, uint32_t c2, double amount) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    const double mixed = std::nearbyint((1 - amount) * a + amount * b);
    // NaN passes through clamp unchanged and has no defined integer conversion, so it becomes 0
    // first.
    out |= static_cast<uint32_t>(std::clamp(std::isnan(mixed) ? 0.0 : mixed, 0.0, 255.0)) << shift;
  }
  return out;
}

}  // namespace ludora
