// The pictures of the fourteen built-in particle shapes (pixel, disk,
// square, line, star, circle, ring, sphere, flare, spark, explosion, cloud,
// smoke, snow), drawn here: 32×32 white images whose alpha is the shape.
#pragma once

#include "base/bitmap32.h"

namespace ludora {

inline constexpr int kShapeSize = 32;

// The picture of shape 0..13 (an empty image for any other number).
TBitmap32 ShapeImage(int shape);

}  // namespace ludora
