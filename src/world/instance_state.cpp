/*
 * Keeps the linked built-in variables of an instance consistent whenever one of them is set.
 * Motion is held twice, as hspeed and vspeed and as speed and direction, and each setter stores
 * its own value and then rebuilds the other pair. Sprite, mask and box functions look resources up
 * through the game context, and the bounding box is worked out anew at each call from MaskSprite's
 * result.
 */
#include "world/instance_state.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "script/number.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Values within 0.0001 of a whole number become that number, so that
// speed 5 at direction 90 gives vspeed -5, not -4.999999999.
double SnapToWhole(double d) {
  // 4.99996 becomes 5, while 4.9998 is 0.0002 away and stays as it is.
  const double whole = std::nearbyint(d);
  return std::fabs(d - whole) < 0.0001 ? whole : d;
}

double NormalizeDegrees(double d) {
  // The floor handles both signs: -90 gives -90 + 360 = 270, and 450 gives 450 - 360 = 90.
  d -= 360.0 * std::floor(d / 360.0);
  return d >= 360.0 ? 0.0 : d;  // a tiny negative value lands on 360
}

void SpeedsFromPolar(CInstance& inst) {
  const double r = Radians(inst.direction);
  inst.hspeed = SnapToWhole(std::cos(r) * inst.speed);
  // The sine is negated because y grows downwards while directions turn counter-clockwise:
  // direction 90 is up, a negative vspeed.
  inst.vspeed = SnapToWhole(-std::sin(r) * inst.speed);
}

void PolarFromSpeeds(CInstance& inst) {
  const double h = inst.hspeed, v = inst.vspeed;
  if (h == 0 && v == 0) {
    // Bringing both parts to 0 loses the direction, whereas SetSpeed with 0 keeps it.
    inst.direction = 0;
  } else if (h == 0) {
    // The vertical cases are set outright, so they are exactly 90 or 270 with no rounding from
    // atan2.
    inst.direction = v < 0 ? 90 : 270;
  } else {
    inst.direction = NormalizeDegrees(Degrees(-std::atan2(v, h)));
  }
  // hspeed 3 and vspeed 4 give speed 5, with a direction of about 306.87, down and to the right.
  inst.speed = SnapToWhole(std::sqrt(h * h + v * v));
}

int Round(double d) { return RoundToInt32(d); }

}  // namespace

void SetHspeed(CInstance& inst, double value) {
  if (inst.hspeed == value) return;
  inst.hspeed = value;
  PolarFromSpeeds(inst);
}

void SetVspeed(CInstance& inst, double value) {
  if (inst.vspeed == value) return;
  inst.vspeed = value;
  PolarFromSpeeds(inst);
}

void SetSpeed(CInstance& inst, double value) {
  if (inst.speed == value) return;
  inst.speed = value;
  SpeedsFromPolar(inst);
}

void SetDirection(CInstance& inst, double value) {
  // Normalising comes before the comparison, so 360 on an instance facing 0 counts as no change.
  value = NormalizeDegrees(value);
  if (inst.direction == value) return;
  inst.direction = value;
  SpeedsFromPolar(inst);
}

void SetSprite(const GameContext& game, CInstance& inst, int sprite) {
  if (inst.sprite_index == sprite) return;
  inst.sprite_index = sprite;
  const CSprite* s = game.res.sprites.Get(sprite);
  // A missing sprite counts as having no images, so an image index of 0 or more falls back to 0.
  const double count = s != nullptr ? static_cast<double>(s->images.size()) : 0.0;
  if (inst.image_index >= count) inst.image_index = 0;
}

void SetObject(const GameContext& game, CInstance& inst, int object) {
  inst.object_index = object;
  const CObject* o = game.res.objects.Get(object);
  // An unknown object still sets object_index, but the instance keeps its former sprite, mask and
  // flags.
  if (o == nullptr) return;
  inst.sprite_index = o->sprite;
  inst.mask_index = o->mask;
  inst.depth = o->depth;
  inst.solid = o->solid;
  inst.visible = o->visible;
  inst.persistent = o->persistent;
}

const CSprite* MaskSprite(const GameContext& game, const CInstance& inst) {
  // A mask_index of 0 or more is used alone: if it names no sprite, there is no fallback to
  // sprite_index.
  return game.res.sprites.Get(inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index);
}

Rect BoundingBox(const GameContext& game, const CInstance& inst) {
  const CSprite* s = MaskSprite(game, inst);
  if (s == nullptr) return Rect{kNoBox, kNoBox, kNoBox, kNoBox};
  const Rect& b = s->box;
  const double xo = s->origin_x, yo = s->origin_y;
  const double sx = inst.image_xscale, sy = inst.image_yscale;
  Rect r;
  if (inst.image_angle == 0) {
    r.left = Round(inst.x + sx * (b.left - xo));
    // Box sides are inclusive, so the far edge is scaled one pixel further out and then pulled
    // back by one. With x 100, origin 0, scale 2 and a box from 0 to 15, left is 100 and right is
    // 100 + 2 * 16 - 1 = 131, which is 32 pixels.
    r.right = Round(inst.x + sx * (b.right - xo + 1) - 1);
    r.top = Round(inst.y + sy * (b.top - yo));
    r.bottom = Round(inst.y + sy * (b.bottom - yo + 1) - 1);
    // A negative scale mirrors the box and puts its sides in reverse order.
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    return r;
  }
  const double x1 = sx * (std::min(b.left, b.right) - xo), x2 = sx * (std::max(b.left, b.right) - xo + 1) - 1;
  const double y1 = sy * (std::min(b.top, b.bottom) - yo), y2 = sy * (std::max(b.top, b.bottom) - yo + 1) - 1;
  const double a = Radians(inst.image_angle), c = std::cos(a), sn = std::sin(a);
  // Starts beyond any real corner, so the first of the four rotated corners replaces all the
  // limits; the result is the upright box around the rotated one.
  double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
  for (double px : {x1, x2}) {
    for (double py : {y1, y2}) {
      // Counter-clockwise on the screen, where y grows downwards.
      const double rx = px * c + py * sn, ry = -px * sn + py * c;
      min_x = std::min(min_x, rx), max_x = std::max(max_x, rx);
      min_y = std::min(min_y, ry), max_y = std::max(max_y, ry);
    }
  }
  return Rect{Round(inst.x + min_x), Round(inst.y + min_y), Round(inst.x + max_x), Round(inst.y + max_y)};
}

void CopyInstanceState(CInstance& to, const CInstance& from) {
  const int32_t id = to.id;
  const double path_x = to.path_xorigin, path_y = to.path_yorigin;
  const bool marked = to.marked, deactivated = to.deactivated, destroying = to.destroying;
  const uint64_t list_order = to.list_order;
  // Copies everything, then puts back what belongs to the target alone. A new CInstance field is
  // therefore copied by default; one that must stay with the target has to be saved above and
  // restored below.
  to = from;
  to.list_order = list_order;
  to.id = id;
  to.path_xorigin = path_x;
  to.path_yorigin = path_y;
  to.marked = marked;
  to.deactivated = deactivated;
  to.destroying = destroying;
}

}  // namespace ludora
