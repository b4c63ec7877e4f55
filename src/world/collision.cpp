// The pixel tests work on the sprite records as read from the game file:
// a room pixel maps back into the mask through the instance's position,
// scale and angle (resources/collision_mask.h holds that mapping).
#include "world/collision.h"

#include <algorithm>
#include <cmath>

#include "resources/collision_mask.h"
#include "script/instance.h"
#include "shell/context.h"
#include "world/instance_state.h"

namespace ludora {
namespace {

// Where the instance has put its mask sprite, `box` being its bounding box.
MaskPlacement PlacementOf(const CInstance& inst, const Rect& box) {
  MaskPlacement at;
  at.image_index = inst.image_index;
  at.box = box;
  at.x = inst.x;
  at.y = inst.y;
  at.xscale = inst.image_xscale;
  at.yscale = inst.image_yscale;
  at.angle = inst.image_angle;
  return at;
}

// Corners in order, x1 <= x2 and y1 <= y2, as Overlaps and the pixel loop require; build it with
// Normalised.
struct Box {
  double x1, y1, x2, y2;  // normalised
};

Box Normalised(double x1, double y1, double x2, double y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A box's right and bottom are its last pixels, so it reaches up to right + 1. With right = 9, a
// rectangle starting at 9.5 overlaps and one starting at 10 does not.
bool Overlaps(const Rect& b, const Box& r) {
  return r.x1 < b.right + 1 && b.left <= r.x2 && r.y1 < b.bottom + 1 && b.top <= r.y2;
}

// Whether any solid mask pixel of the box's part inside the rectangle
// passes `also`.
template <class Also>
bool MaskPixelIn(const GameContext& game, const CInstance& inst, const Rect& b, const Box& r, Also&& also) {
  const CSprite* s = MaskSprite(game, inst);
  if (s == nullptr) return false;
  const PlacedMask mask(*s, PlacementOf(inst, b));
  if (!mask.Usable()) return false;
  // The rectangle's edges become whole pixels, so 3.7 to 5.2 visits columns 3, 4 and 5. Clipping
  // to the box keeps a huge rectangle from costing more than the box's own area.
  const double left = std::max<double>(b.left, std::floor(r.x1)), right = std::min<double>(b.right, std::floor(r.x2));
  const double top = std::max<double>(b.top, std::floor(r.y1)), bottom = std::min<double>(b.bottom, std::floor(r.y2));
  for (double x = left; x <= right; ++x)
    for (double y = top; y <= bottom; ++y)
      if (also(x, y) && mask.SolidAt(x, y)) return true;
  return false;
}

// An ellipse by its centre and radii; a zero radius is a flat ellipse.
struct Ellipse {
  // A zero radius cannot be divided by: its term is 0 on the axis and 2 off it, which alone
  // exceeds the limit of 1. With centre (10, 10), rx = 0 and ry = 5, point (10, 13) gives 0 + 0.36
  // and is inside; (11, 10) gives 2 and is outside.
  double cx, cy, rx, ry;
  bool Contains(double px, double py) const {
    auto term = [](double d, double r) {
      if (r == 0) return d == 0 ? 0.0 : 2.0;
      return (d / r) * (d / r);
    };
    return term(px - cx, rx) + term(py - cy, ry) <= 1;
  }
};

}  // namespace

bool InstanceMeetsRectangle(const GameContext& game, const CInstance& inst, double x1, double y1, double x2,
                            double y2, bool precise) {
  const Rect b = BoundingBox(game, inst);
  const Box r = Normalised(x1, y1, x2, y2);
  // The cheap box test comes first, so the mask is read only for instances that can still meet the
  // shape.
  if (!Overlaps(b, r)) return false;
  return !precise || MaskPixelIn(game, inst, b, r, [](double, double) { return true; });
}

bool InstanceMeetsEllipse(const GameContext& game, const CInstance& inst, double x1, double y1, double x2,
                          double y2, bool precise) {
  const Rect b = BoundingBox(game, inst);
  const Box r = Normalised(x1, y1, x2, y2);
  if (!Overlaps(b, r)) return false;
  const Ellipse e{(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2, (r.x2 - r.x1) / 2, (r.y2 - r.y1) / 2};
  // The bounding rectangles may overlap at a corner the curve never touches. For a circle of
  // radius 10 about (0, 0) and a box from (8, 8) to (20, 20), the centre is in neither its columns
  // nor its rows, and the nearest corner gives 0.64 + 0.64 = 1.28, so the answer is false.
  const bool reaches = (b.left <= e.cx && e.cx <= b.right) || (b.top <= e.cy && e.cy <= b.bottom) ||
                       e.Contains(b.left, b.top) || e.Contains(b.right, b.top) || e.Contains(b.left, b.bottom) ||
                       e.Contains(b.right, b.bottom);
  if (!reaches) return false;
  return !precise || MaskPixelIn(game, inst, b, r, [&](double x, double y) { return e.Contains(x, y); });
}

bool InstanceMeetsLine(const GameContext& game, const CInstance& inst, double x1, double y1, double x2, double y2,
                       bool precise) {
  const Rect b = BoundingBox(game, inst);
  if (!Overlaps(b, Normalised(x1, y1, x2, y2))) return false;
  // Both coordinates swap together, so it stays the same segment but now runs left to right, as
  // the clipping expects.
  if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
  double xa = x1, ya = y1, xb = x2, yb = y2;
  if (x1 != x2) {  // a vertical segment needs no clipping
    const double slope = (y2 - y1) / (x2 - x1);
    // Cuts the segment to the box's columns and works out y at the cuts. From (0, 0) to (10, 20)
    // with left = 4 and right = 5, the slope is 2 and the piece runs from (4, 8) to (6, 12).
    xa = std::max<double>(x1, b.left);
    xb = std::min<double>(x2, b.right + 1);
    ya = y1 + (xa - x1) * slope;
    yb = y1 + (xb - x1) * slope;
  }
  // A straight piece misses the rows only if both its ends lie above them or both lie below.
  if ((ya < b.top && yb < b.top) || (ya >= b.bottom + 1 && yb >= b.bottom + 1)) return false;
  if (!precise) return true;
  const CSprite* s = MaskSprite(game, inst);
  if (s == nullptr) return false;
  const PlacedMask mask(*s, PlacementOf(inst, b));
  if (!mask.Usable()) return false;
  // Samples along the clipped segment, about one per pixel.
  const double steps = std::min(std::ceil(std::max(std::fabs(xb - xa), std::fabs(yb - ya))), 1e6);
  // A piece of no length has 0 steps and is still sampled once, at t = 0.
  for (double k = 0; k <= steps; ++k) {
    const double t = steps > 0 ? k / steps : 0;
    const double px = xa + (xb - xa) * t, py = ya + (yb - ya) * t;
    // Only the columns were clipped, so a steep piece can begin or end outside the rows, and xb
    // may be right + 1, just past the last column.
    if (px < b.left || px >= b.right + 1 || py < b.top || py >= b.bottom + 1) continue;
    if (mask.SolidAt(px, py)) return true;
  }
  return false;
}

bool InstanceContainsPoint(const GameContext& game, const CInstance& inst, double px, double py, bool precise) {
  const Rect b = BoundingBox(game, inst);
  // Written as a negated range so that a NaN coordinate, which fails every comparison, counts as
  // outside.
  if (!(b.left <= px && px < b.right + 1 && b.top <= py && py < b.bottom + 1)) return false;
  if (!precise) return true;
  const CSprite* s = MaskSprite(game, inst);
  return s != nullptr && CollidePoint(*s, PlacementOf(inst, b), px, py);
}

bool InstancesCollide(const GameContext& game, const CInstance& a, const CInstance& b) {
  // Tested here as well as in the overload below, so that no bounding box is worked out for a pair
  // that cannot collide.
  if (&a == &b || a.marked || b.marked) return false;
  return InstancesCollide(game, a, BoundingBox(game, a), b, BoundingBox(game, b));
}

bool InstancesCollide(const GameContext& game, const CInstance& a, const Rect& ba, const CInstance& b,
                      const Rect& bb) {
  if (&a == &b || a.marked || b.marked) return false;
  // Boxes that merely adjoin do not overlap: one ending at pixel 9 and one starting at pixel 10
  // fail here.
  if (!(bb.left < ba.right + 1 && ba.left < bb.right + 1 && bb.top < ba.bottom + 1 && ba.top < bb.bottom + 1))
    return false;
  const CSprite* sa = MaskSprite(game, a);
  const CSprite* sb = MaskSprite(game, b);
  return sa != nullptr && sb != nullptr && CollideSprite(*sa, PlacementOf(a, ba), *sb, PlacementOf(b, bb));
}

}  // namespace ludora
