// Pixel-exact collision tests of a sprite's mask against another sprite, a
// point, a rectangle, an ellipse and a line, in room coordinates.
//
// The caller (the instance's collision rules) has already compared bounding
// boxes; these tests look only at pixels inside the instance's box. The
// instance's transform comes in as plain values, so the tests know nothing
// of instances.
//
// Room pixel (x, y) maps into the mask, with the position (X, Y) rounded to
// integers and s = sin(-angle), c = cos(-angle), to
//   u = floor(origin x + ((x - X)·c + (y - Y)·s) / xscale),
//   v = floor(origin y + ((y - Y)·c - (x - X)·s) / yscale),
// and is solid when (u, v) lies in the mask and its bit is set. A zero
// scale shrinks the sprite to nothing: no pixel of it is solid.
#pragma once

#include <cmath>
#include <cstdint>

#include "gamefile/resource_records.h"

namespace ludora {

// Where an instance has put its sprite.
struct MaskPlacement {
  double image_index = 0;  // rounded down; negative counts back from the last image
  Rect box;                // the instance's bounding box in the room (inclusive)
  double x = 0, y = 0;     // position; rounded to integers (ties to even) by the tests
  double xscale = 1, yscale = 1;
  double angle = 0;        // degrees, counter-clockwise
};

// A pixel solid in both masks, over the pixels inside both boxes.
bool CollideSprite(const CSprite& a, const MaskPlacement& at_a, const CSprite& b, const MaskPlacement& at_b);
// Whether the point is solid (the box is not consulted).
bool CollidePoint(const CSprite& sprite, const MaskPlacement& at, double px, double py);
// A solid pixel inside both the rectangle and the box.
bool CollideRectangle(const CSprite& sprite, const MaskPlacement& at, double left, double top, double right,
                      double bottom);
// A solid pixel inside both the box and the ellipse inscribed in the
// rectangle.
bool CollideEllipse(const CSprite& sprite, const MaskPlacement& at, double left, double top, double right,
                    double bottom);
// A solid pixel on the line between the two end points, stepped one pixel
// at a time along its longer axis.
bool CollideLine(const CSprite& sprite, const MaskPlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The mask an image index selects, or null when the sprite has none usable.
const TMask* SelectMask(const CSprite& sprite, double image_index);

// A sprite's mask as placed in the room: the mapping above, for callers
// that walk pixels of shapes of their own.
class PlacedMask {
 public:
  PlacedMask(const CSprite& sprite, const MaskPlacement& at);

  // False when the sprite has no usable mask or has shrunk to nothing; then
  // no pixel is solid and SolidAt must not be asked.
  bool Usable() const { return mask_ != nullptr; }

  // Whether room point (x, y) falls on a solid bit. Everything stays in
  // doubles until the mask coordinates are known to be inside the mask, so
  // huge or non-finite values simply miss. Inline: the collision passes ask
  // it for every pixel they walk.
  bool SolidAt(double x, double y) const {
    const double dx = x - x_, dy = y - y_;
    double u, v;
    if (rotated_) {
      u = ox_ + (dx * cos_ + dy * sin_) / sx_;
      v = oy_ + (dy * cos_ - dx * sin_) / sy_;
    } else {
      u = ox_ + dx / sx_;
      v = oy_ + dy / sy_;
    }
    u = std::floor(u);
    v = std::floor(v);
    if (!(u >= 0 && v >= 0 && u < mask_->width && v < mask_->height)) return false;
    return mask_->Solid(static_cast<int32_t>(u), static_cast<int32_t>(v));
  }

 private:
  const TMask* mask_;
  double ox_ = 0, oy_ = 0, x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, sin_ = 0, cos_ = 1;
  bool rotated_ = false;
};

}  // namespace ludora
