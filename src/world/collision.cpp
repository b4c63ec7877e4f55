// The pixel tests work on the sprite records as read from the game file:
// a room pixel maps back into the mask through the instance's position,
// scale and angle.
#include "world/collision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "script/instance.h"
#include "script/number.h"
#include "shell/context.h"
#include "world/instance_state.h"

namespace ludora {
namespace {

// A sprite mask placed in the room as an instance shows it.
class PlacedMask {
 public:
  PlacedMask(const CSprite& sprite, const CInstance& inst)
      : mask_(&MaskFor(sprite, inst.image_index)),
        ox_(sprite.origin_x),
        oy_(sprite.origin_y),
        x_(RoundHalfEven(inst.x)),
        y_(RoundHalfEven(inst.y)),
        sx_(inst.image_xscale),
        sy_(inst.image_yscale),
        turned_(inst.image_angle != 0) {
    // Negated to undo the instance's rotation. At angle 90, s_ is -1 and c_ about 0, so at scale 1
    // a point 5 above the instance's position reads the mask 5 to the right of the origin.
    const double a = -inst.image_angle * std::numbers::pi / 180.0;
    s_ = std::sin(a);
    c_ = std::cos(a);
  }

  bool Solid(double px, double py) const {
    const double dx = px - x_, dy = py - y_;
    double u, v;
    if (turned_) {
      u = ox_ + (dx * c_ + dy * s_) / sx_;
      v = oy_ + (dy * c_ - dx * s_) / sy_;
    } else {
      u = ox_ + dx / sx_;
      v = oy_ + dy / sy_;
    }
    // Floor rather than truncation: -0.5 must become -1 and be rejected, not land in column 0.
    u = std::floor(u);
    v = std::floor(v);
    // Written as a negated "inside" test so that NaN fails too. A zero scale gives 0/0 or an
    // infinite value here, and neither may reach the integer casts below.
    if (!(u >= 0 && v >= 0 && u < mask_->width && v < mask_->height)) return false;
    return mask_->Solid(static_cast<int32_t>(u), static_cast<int32_t>(v));
  }

 private:
  static const TMask& MaskFor(const CSprite& sprite, double image_index) {
    const int count = static_cast<int>(sprite.masks.size());
    // Needs at least one mask, which SpriteWithMask ensures before a PlacedMask is made.
    if (count <= 1) return sprite.masks.front();
    // The frame wraps around in both directions: with 4 masks, image index 7.6 gives 7 and then
    // mask 3, and -1 also gives mask 3.
    int k = static_cast<int>(std::fmod(std::floor(image_index), count));
    if (k < 0) k += count;
    return sprite.masks[k];
  }

  // Points into the sprite, so a PlacedMask must not outlive it.
  const TMask* mask_;
  double ox_, oy_, x_, y_, sx_, sy_, s_ = 0, c_ = 1;
  bool turned_;
};

// The mask sprite, when it has images (and so masks).
const CSprite* SpriteWithMask(const GameContext& game, const CInstance& inst) {
  const CSprite* s = MaskSprite(game, inst);
  // Null makes the precise tests and InstancesCollide answer false, even where the boxes overlap.
  return s != nullptr && !s->images.empty() && !s->masks.empty() ? s : nullptr;
}

struct Box {
  double x1, y1, x2, y2;  // normalised
};

Box Normalised(double x1, double y1, double x2, double y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool Overlaps(const Rect& b, const Box& r) {
  // The box's edges are whole pixels, so its right edge covers up to right + 1, while the
  // rectangle is in real coordinates. With right = 9, a rectangle starting at 9.5 overlaps and one
  // starting at 10 does not.
  return r.x1 < b.right + 1 && b.left <= r.x2 && r.y1 < b.bottom + 1 && b.top <= r.y2;
}

// Whether any solid mask pixel of the box's part inside the rectangle
// passes `also`.
template <class Also>
bool MaskPixelIn(const GameContext& game, const CInstance& inst, const Rect& b, const Box& r, Also&& also) {
  const CSprite* s = SpriteWithMask(game, inst);
  if (s == nullptr) return false;
  const PlacedMask mask(*s, inst);
  // Flooring picks the pixel that holds each edge, so a rectangle from 9.5 starts at pixel 9. The
  // box limits the loops, however large the rectangle is.
  const double left = std::max<double>(b.left, std::floor(r.x1)), right = std::min<double>(b.right, std::floor(r.x2));
  const double top = std::max<double>(b.top, std::floor(r.y1)), bottom = std::min<double>(b.bottom, std::floor(r.y2));
  for (double x = left; x <= right; ++x)
    for (double y = top; y <= bottom; ++y)
      if (also(x, y) && mask.Solid(x, y)) return true;
  return false;
}

// An ellipse by its centre and radii; a zero radius is a flat ellipse.
struct Ellipse {
  double cx, cy, rx, ry;
  bool Contains(double px, double py) const {
    auto term = [](double d, double r) {
      // A zero radius would divide by zero. Any distance along that axis gives 2 instead, which
      // alone exceeds the limit of 1.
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
  if (!Overlaps(b, r)) return false;
  return !precise || MaskPixelIn(game, inst, b, r, [](double, double) { return true; });
}

bool InstanceMeetsEllipse(const GameContext& game, const CInstance& inst, double x1, double y1, double x2,
                          double y2, bool precise) {
  const Rect b = BoundingBox(game, inst);
  const Box r = Normalised(x1, y1, x2, y2);
  if (!Overlaps(b, r)) return false;
  const Ellipse e{(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2, (r.x2 - r.x1) / 2, (r.y2 - r.y1) / 2};
  // The bounding rectangles already overlap. If the centre lies within the box's columns or rows,
  // the ellipse reaches it along that axis; otherwise the box lies diagonally from the centre and
  // its nearest corner decides.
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
  // Both coordinates are swapped together, so the segment stays the same and runs from left to
  // right, as the clipping expects.
  if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
  double xa = x1, ya = y1, xb = x2, yb = y2;
  if (x1 != x2) {  // a vertical segment needs no clipping
    const double slope = (y2 - y1) / (x2 - x1);
    xa = std::max<double>(x1, b.left);
    xb = std::min<double>(x2, b.right + 1);
    // Both heights are measured from the original start. A segment from (0,0) to (20,10) and a box
    // with left 4 and right 9 give slope 0.5 and the part from (4,2) to (10,5).
    ya = y1 + (xa - x1) * slope;
    yb = y1 + (xb - x1) * slope;
  }
  // Only both ends above or both ends below can miss the rows; ends on opposite sides must pass
  // through them.
  if ((ya < b.top && yb < b.top) || (ya >= b.bottom + 1 && yb >= b.bottom + 1)) return false;
  if (!precise) return true;
  const CSprite* s = SpriteWithMask(game, inst);
  if (s == nullptr) return false;
  const PlacedMask mask(*s, inst);
  // Samples along the clipped segment, about one per pixel.
  const double steps = std::min(std::ceil(std::max(std::fabs(xb - xa), std::fabs(yb - ya))), 1e6);
  for (double k = 0; k <= steps; ++k) {
    // A segment of no length has zero steps and still gets one sample, at its start.
    const double t = steps > 0 ? k / steps : 0;
    const double px = xa + (xb - xa) * t, py = ya + (yb - ya) * t;
    // The clipped part may start above or below the box, and its right end may lie exactly on the
    // excluded edge.
    if (px < b.left || px >= b.right + 1 || py < b.top || py >= b.bottom + 1) continue;
    if (mask.Solid(px, py)) return true;
  }
  return false;
}

bool InstanceContainsPoint(const GameContext& game, const CInstance& inst, double px, double py, bool precise) {
  const Rect b = BoundingBox(game, inst);
  if (!(b.left <= px && px < b.right + 1 && b.top <= py && py < b.bottom + 1)) return false;
  if (!precise) return true;
  const CSprite* s = SpriteWithMask(game, inst);
  return s != nullptr && PlacedMask(*s, inst).Solid(px, py);
}

bool InstancesCollide(const GameContext& game, const CInstance& a, const CInstance& b) {
  // An instance would otherwise always meet itself.
  if (&a == &b || a.marked || b.marked) return false;
  const Rect ba = BoundingBox(game, a), bb = BoundingBox(game, b);
  if (!(bb.left < ba.right + 1 && ba.left < bb.right + 1 && bb.top < ba.bottom + 1 && ba.top < bb.bottom + 1))
    return false;
  const CSprite* sa = SpriteWithMask(game, a);
  const CSprite* sb = SpriteWithMask(game, b);
  if (sa == nullptr || sb == nullptr) return false;
  const PlacedMask ma(*sa, a), mb(*sb, b);
  // Only pixels in both boxes can be solid in both masks. The ranges are inclusive, so boxes
  // sharing one column still test that column.
  const int left = std::max(ba.left, bb.left), right = std::min(ba.right, bb.right);
  const int top = std::max(ba.top, bb.top), bottom = std::min(ba.bottom, bb.bottom);
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y)
      if (ma.Solid(x, y) && mb.Solid(x, y)) return true;
  return false;
}

}  // namespace ludora
