// Setting motions, snapping, wrapping, jumping to a random free place,
// distances, and starting and ending paths.
#include <algorithm>
#include <cmath>
#include <limits>

#include "library/random.h"
#include "script/code.h"
#include "script/instance.h"
#include "script/instance_set.h"
#include "script/number.h"
#include "shell/context.h"
#include "world/collision_queries.h"
#include "world/families.h"
#include "world/instance_state.h"
#include "world/movement.h"
#include "world/path_following.h"
#include "world/world.h"

namespace ludora {
namespace {

constexpr double kNoDistance = 1000000;

void MotionSet(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  SetDirection(*c.self, ArgReal(c, 0));
  SetSpeed(*c.self, ArgReal(c, 1));
}

void MotionAddFunction(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MotionAdd(*c.self, ArgReal(c, 0), ArgReal(c, 1));
}

void MoveTowardsPoint(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  CInstance& self = *c.self;
  SetHspeed(self, ArgReal(c, 0) - self.x);
  SetVspeed(self, ArgReal(c, 1) - self.y);
  SetSpeed(self, ArgReal(c, 2));
}

void MoveSnap(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  const double h = ArgReal(c, 0), v = ArgReal(c, 1);
  if (h > 0) c.self->x = RoundHalfEven(c.self->x / h) * h;
  if (v > 0) c.self->y = RoundHalfEven(c.self->y / v) * v;
}

void PlaceSnapped(BuiltinCall& c, RValue& r) {
  if (c.self == nullptr) return;
  const double h = ArgReal(c, 0), v = ArgReal(c, 1);
  const double x = c.self->x, y = c.self->y;
  const bool off_x = h > 0 && std::fabs(x - RoundHalfEven(x / h) * h) >= 0.001;
  const bool off_y = v > 0 && std::fabs(y - RoundHalfEven(y / v) * v) >= 0.001;
  r = off_x || off_y ? 0.0 : 1.0;
}

void MoveWrap(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  const World& world = WorldOf(c.game);
  const double margin = ArgReal(c, 2), w = world.RoomWidth(), h = world.RoomHeight();
  CInstance& self = *c.self;
  if (ArgBool(c, 0)) {
    if (self.x < -margin) {
      self.x += w + 2 * margin;
    } else if (self.x > w + margin) {
      self.x -= w + 2 * margin;
    }
  }
  if (ArgBool(c, 1)) {
    if (self.y < -margin) {
      self.y += h + 2 * margin;
    } else if (self.y > h + margin) {
      self.y -= h + 2 * margin;
    }
  }
}

// A random coordinate in [low, high) snapped down to the grid.
double RandomCoordinate(GameContext& game, double low, double high, double snap) {
  double d = low + RandomBelow(game, static_cast<uint32_t>(high - low));
  if (snap > 0) d = std::floor(d / snap) * snap;
  return d;
}

void MoveRandom(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  World& world = WorldOf(c.game);
  CInstance& self = *c.self;
  double x_low = 0, x_high = world.RoomWidth(), y_low = 0, y_high = world.RoomHeight();
  if (MaskSprite(c.game, self) != nullptr) {
    // Keep the box inside the room.
    const Rect b = BoundingBox(c.game, self);
    x_low = RoundHalfEven(self.x - b.left);
    x_high -= RoundHalfEven(b.right - self.x);
    y_low = RoundHalfEven(self.y - b.top);
    y_high -= RoundHalfEven(b.bottom - self.y);
  }
  // A box larger than the room has no place to go: stay.
  if (!(x_high - x_low >= 1 && y_high - y_low >= 1)) return;
  const double h = ArgReal(c, 0), v = ArgReal(c, 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const double x = RandomCoordinate(c.game, x_low, x_high, h);
    const double y = RandomCoordinate(c.game, y_low, y_high, v);
    if (!AnyCollisionAt(world, self, x, y, Targets{kAll, true, nullptr})) {
      self.x = x;
      self.y = y;
      return;
    }
  }
}

// The gap between a value and an interval along one axis.
double Gap(double v, double low, double high) {
  if (v > high) return v - high;
  if (v < low) return v - low;
  return 0;
}

void DistanceToPoint(BuiltinCall& c, RValue& r) {
  if (c.self == nullptr) return;
  const Rect b = BoundingBox(c.game, *c.self);
  const double dx = Gap(ArgReal(c, 0), b.left, b.right), dy = Gap(ArgReal(c, 1), b.top, b.bottom);
  r = std::sqrt(dx * dx + dy * dy);
}

// The gap between two boxes, edge to edge.
double BoxGap(const Rect& a, const Rect& b) {
  const double dx = b.left > a.right ? b.left - a.right : a.left > b.right ? a.left - b.right : 0;
  const double dy = b.top > a.bottom ? b.top - a.bottom : a.top > b.bottom ? a.top - b.bottom : 0;
  return std::sqrt(dx * dx + dy * dy);
}

void DistanceToObject(BuiltinCall& c, RValue& r) {
  r = kNoDistance;
  if (c.self == nullptr) return;
  const Rect mine = BoundingBox(c.game, *c.self);
  double best = kNoDistance;
  // Self is never measured, so -1 finds nothing and -2 measures to other.
  InstanceSet(c.game, c.self, c.other, ArgInt(c, 0), Accept::kAny).ForEachRead([&](const CInstance& other) {
    if (&other != c.self) best = std::min(best, BoxGap(mine, BoundingBox(c.game, other)));
  });
  r = best;
}

void PathStart(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  StartPath(c.game, *c.self, ArgInt(c, 0), ArgReal(c, 1), 1, 0, ArgInt(c, 2), ArgBool(c, 3));
}

void PathEnd(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) c.self->path_index = -1;
}

constexpr BuiltinFunction kFunctions[] = {
    {"motion_set", 2, MotionSet},
    {"motion_add", 2, MotionAddFunction},
    {"move_towards_point", 3, MoveTowardsPoint},
    {"move_snap", 2, MoveSnap},
    {"place_snapped", 2, PlaceSnapped},
    {"move_wrap", 3, MoveWrap},
    {"move_random", 2, MoveRandom},
    {"distance_to_point", 2, DistanceToPoint},
    {"distance_to_object", 1, DistanceToObject},
    {"path_start", 4, PathStart},
    {"path_end", 0, PathEnd},
};

}  // namespace

BuiltinFamily MotionFunctions() { return kFunctions; }

}  // namespace ludora
