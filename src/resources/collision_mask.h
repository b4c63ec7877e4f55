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

}  // namespace ludora
