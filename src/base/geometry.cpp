/*
 * Computes sines and cosines of degrees, looking up quarter turns instead of calculating them.
 */
#include "base/geometry.h"

#include <cmath>

namespace ludora {

double SinDegrees(double degrees) {
  const double turns = degrees / 90;
  if (turns == std::floor(turns) && std::fabs(turns) < 1e15) {
    // Adding 4 handles negative angles: -90 gives -1, then 3, hence -1.
    switch (static_cast<long long>(std::fmod(turns, 4) + 4) % 4) {
      case 0: return 0;
      case 1: return 1;
      case 2: return 0;
      default: return -1;
    }
  }
  return std::sin(Radians(degrees));
}

double CosDegrees(double degrees) { return SinDegrees(degrees + 90); }

}  // namespace ludora
