// The gradient images of backgrounds made at run time: a fill of the first
// colour with figures drawn over it in colours that go from the first to the
// second. Lines leave out their end point and filled figures cover their box
// from its first corner up to, not including, the second, as the drawing
// the figures were designed on did.
#pragma once

#include <cstdint>

#include "base/bitmap32.h"

namespace ludora {

inline constexpr int kGradientKinds = 12;

// An opaque max(w, 1) x max(h, 1) image of gradient `kind` (0 to 11; any
// other kind is the plain first colour). Where a kind divides by a count
// that is 0 for a small image, the share is 0.
TBitmap32 GradientImage(int32_t width, int32_t height, uint32_t c1, uint32_t c2, int kind);

// Whether pixel (x, y) lies in the ellipse inscribed in the box
// [left, right) x [top, bottom): its centre (x + 0.5, y + 0.5) is within
// the ellipse through the box's edges.
bool InEllipse(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom);

}  // namespace ludora
