/*
 * Tests whether a sprite's mask, as placed in the room, is solid somewhere on another shape. The
 * tests place the mask with PlacedMask, give up when it is not usable, and ask SolidAt pixel by
 * pixel until the first hit. Area and line tests first cut their range down to the bounding box,
 * which bounds the work however large the shape is. SelectMask picks the mask for PlacedMask and
 * turns down one with too few bits, so SolidAt need only check coordinates against the mask's
 * size.
 */
#include "resources/collision_mask.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/geometry.h"

namespace ludora {
namespace {

// The integer pixels from lo to hi (inclusive) that lie inside [box_lo, box_hi].
struct Span {
  // Both ends are inclusive, and the default of 0 to -1 is empty. The 64-bit type leaves room for
  // one step past the largest int32_t, which the loops and Within need.
  int64_t lo = 0, hi = -1;
  bool Empty() const { return lo > hi; }
};

// Limits are compared as doubles and cast only once known to lie in the box, since casting a huge
// double to an integer is undefined. With a box of 0 to 5, the range 2.3 to 7.8 gives 3 to 5,
// while 9 to 12 gives 6 to 5, which is empty.
Span Within(double lo, double hi, int32_t box_lo, int32_t box_hi) {
  if (std::isnan(lo) || std::isnan(hi)) return {};
  Span s{box_lo, box_hi};
  if (std::ceil(lo) > box_lo) s.lo = std::ceil(lo) > box_hi ? int64_t(box_hi) + 1 : int64_t(std::ceil(lo));
  if (std::floor(hi) < box_hi) s.hi = std::floor(hi) < box_lo ? int64_t(box_lo) - 1 : int64_t(std::floor(hi));
  return s;
}

// Calls `solid` for every pixel of the two spans until one says true.
template <class F>
bool AnyPixel(const Span& xs, const Span& ys, F solid) {
  for (int64_t y = ys.lo; y <= ys.hi; ++y)
    for (int64_t x = xs.lo; x <= xs.hi; ++x)
      if (solid(double(x), double(y))) return true;
  return false;
}

}  // namespace

const TMask* SelectMask(const CSprite& sprite, double image_index) {
  if (sprite.images.empty() || sprite.masks.empty()) return nullptr;
  size_t k = 0;
  // Without separate masks, all images share mask 0.
  if (sprite.separate_masks) {
    const double count = static_cast<double>(sprite.images.size());
    // fmod keeps the sign of its first operand, so a negative result is moved up by the count.
    // With 4 images, 5.7 selects 1 and -1 selects 3; an infinite index gives NaN and selects 0.
    double i = std::fmod(std::floor(image_index), count);
    if (std::isnan(i)) i = 0;
    if (i < 0) i += count;
    k = static_cast<size_t>(i);
  }
  // The index was wrapped by the number of images, and there may be fewer masks than that.
  if (k >= sprite.masks.size()) return nullptr;
  const TMask& mask = sprite.masks[k];
  // A mask whose bits do not cover its size (a damaged game file) has none.
  if (mask.width <= 0 || mask.height <= 0 ||
      mask.bits.size() < static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height))
    return nullptr;
  return &mask;
}

PlacedMask::PlacedMask(const CSprite& sprite, const MaskPlacement& at) : mask_(SelectMask(sprite, at.image_index)) {
  // A zero scale would divide by zero; the sprite has shrunk to nothing.
  if (at.xscale == 0 || at.yscale == 0) mask_ = nullptr;
  ox_ = sprite.origin_x;
  oy_ = sprite.origin_y;
  x_ = std::nearbyint(at.x);
  y_ = std::nearbyint(at.y);
  sx_ = at.xscale;
  sy_ = at.yscale;
  rotated_ = at.angle != 0;
  // Sine and cosine are worked out once here, as SolidAt runs for many pixels. At 90 degrees sin_
  // is -1 and cos_ about 0, so at scale 1 the room pixel just right of the position reads the mask
  // pixel just below the origin.
  const double a = Radians(-at.angle);
  sin_ = std::sin(a);
  cos_ = std::cos(a);
}

bool CollideSprite(const CSprite& a, const MaskPlacement& at_a, const CSprite& b, const MaskPlacement& at_b) {
  PlacedMask ma(a, at_a), mb(b, at_b);
  if (!ma.Usable() || !mb.Usable()) return false;
  // The overlap of the two boxes: 0 to 10 and 8 to 20 leave 8 to 10. Boxes that do not meet give
  // an empty span, and so no hit.
  const Span xs{std::max(at_a.box.left, at_b.box.left), std::min(at_a.box.right, at_b.box.right)};
  const Span ys{std::max(at_a.box.top, at_b.box.top), std::min(at_a.box.bottom, at_b.box.bottom)};
  return AnyPixel(xs, ys, [&](double x, double y) { return ma.SolidAt(x, y) && mb.SolidAt(x, y); });
}

// The point is not rounded; SolidAt rounds down only after mapping it into the mask.
bool CollidePoint(const CSprite& sprite, const MaskPlacement& at, double px, double py) {
  PlacedMask m(sprite, at);
  return m.Usable() && m.SolidAt(px, py);
}

bool CollideRectangle(const CSprite& sprite, const MaskPlacement& at, double left, double top, double right,
                      double bottom) {
  PlacedMask m(sprite, at);
  if (!m.Usable()) return false;
  // Corners may come in any order, but Within needs the lower limit first.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Only whole coordinates are tested, so a rectangle reaching from 2.2 to 2.8 holds no pixel and
  // hits nothing.
  return AnyPixel(Within(left, right, at.box.left, at.box.right), Within(top, bottom, at.box.top, at.box.bottom),
                  [&](double x, double y) { return m.SolidAt(x, y); });
}

bool CollideEllipse(const CSprite& sprite, const MaskPlacement& at, double left, double top, double right,
                    double bottom) {
  PlacedMask m(sprite, at);
  if (!m.Usable()) return false;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const float cx = static_cast<float>((left + right) / 2), cy = static_cast<float>((top + bottom) / 2);
  const float rx = static_cast<float>((right - left) / 2), ry = static_cast<float>((bottom - top) / 2);
  // A flat ellipse holds no point: the test below would divide 0 by 0.
  if (!(rx > 0 && ry > 0)) return false;
  auto inside = [&](double x, double y) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    // The rim counts as inside: from 0 to 10 the centre and radius are 5, so at mid-height pixel 0
    // gives exactly 1. The mask is asked only for pixels within the ellipse.
    return dx * dx + dy * dy <= 1 && m.SolidAt(x, y);
  };
  return AnyPixel(Within(left, right, at.box.left, at.box.right), Within(top, bottom, at.box.top, at.box.bottom),
                  inside);
}

bool CollideLine(const CSprite& sprite, const MaskPlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Besides being simpler, this keeps the slopes below from dividing by zero: past this point both
  // differences are nonzero.
  if (x1 == x2 || y1 == y2)
    return CollideRectangle(sprite, at, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  PlacedMask m(sprite, at);
  if (!m.Usable()) return false;
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  // Stepping along the longer axis leaves no gaps in the line; equal lengths step along x.
  if (std::llabs(dx) < std::llabs(dy)) {
    // Both coordinates are swapped together, so the line stays the same while the loop can count
    // upwards.
    if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
    const double slope = double(x2 - int64_t(x1)) / double(y2 - int64_t(y1));
    // The offset is taken from the end point, not from where the box cuts in, so clipping does not
    // shift the line: from (0, 0) to (4, 10) the slope is 0.4, and a box starting at y 5 begins at
    // x 2.
    for (int64_t y = std::max(at.box.top, y1); y <= std::min(at.box.bottom, y2); ++y)
      if (m.SolidAt(x1 + double(y - y1) * slope, double(y))) return true;
    return false;
  }
  if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
  const double slope = double(y2 - int64_t(y1)) / double(x2 - int64_t(x1));
  for (int64_t x = std::max(at.box.left, x1); x <= std::min(at.box.right, x2); ++x)
    if (m.SolidAt(double(x), y1 + double(x - x1) * slope)) return true;
  return false;
}

}  // namespace ludora
