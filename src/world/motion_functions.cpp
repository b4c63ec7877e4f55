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

// Answer of DistanceToObject when nothing is measured, and also its upper limit.
constexpr double kNoDistance = 1000000;

void MotionSet(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  // Goes through the setters so that hspeed and vspeed follow; writing the fields directly would
  // leave them out of step.
  SetDirection(*c.self, ArgReal(c, 0));
  SetSpeed(*c.self, ArgReal(c, 1));
}

void MotionAddFunction(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MotionAdd(*c.self, ArgReal(c, 0), ArgReal(c, 1));
}

void MoveTowardsPointFunction(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MoveTowardsPoint(*c.self, ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2));
}

void MoveSnap(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) SnapToGrid(*c.self, ArgReal(c, 0), ArgReal(c, 1));
}

void PlaceSnapped(BuiltinCall& c, RValue& r) {
  // Without a self, r is left as it came in rather than set to 0.
  if (c.self != nullptr) r = OnGrid(*c.self, ArgReal(c, 0), ArgReal(c, 1)) ? 1.0 : 0.0;
}

void MoveWrap(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) WrapInRoom(c.game, *c.self, ArgBool(c, 0), ArgBool(c, 1), ArgReal(c, 2));
}

void MoveRandom(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) JumpToRandomPlace(c.game, *c.self, ArgReal(c, 0), ArgReal(c, 1));
}

// The gap between a value and an interval along one axis.
double Gap(double v, double low, double high) {
  // The sign tells the side: for the interval 10 to 20, 25 gives 5 and 7 gives -3. DistanceToPoint
  // squares the result, so the sign drops out there.
  if (v > high) return v - high;
  if (v < low) return v - low;
  return 0;
}

void DistanceToPoint(BuiltinCall& c, RValue& r) {
  if (c.self == nullptr) return;
  const Rect b = BoundingBox(c.game, *c.self);
  // A point within the box on one axis adds nothing on that axis; inside on both axes, the
  // distance is 0.
  const double dx = Gap(ArgReal(c, 0), b.left, b.right), dy = Gap(ArgReal(c, 1), b.top, b.bottom);
  r = std::sqrt(dx * dx + dy * dy);
}

// The gap between two boxes, edge to edge.
double BoxGap(const Rect& a, const Rect& b) {
  // Overlap on an axis counts as 0. Sides are inclusive pixels, so a box ending at 15 and another
  // starting at 16 are 1 apart. Gaps of 3 across and 4 down give 5.
  const double dx = b.left > a.right ? b.left - a.right : a.left > b.right ? a.left - b.right : 0;
  const double dy = b.top > a.bottom ? b.top - a.bottom : a.top > b.bottom ? a.top - b.bottom : 0;
  return std::sqrt(dx * dx + dy * dy);
}

void DistanceToObject(BuiltinCall& c, RValue& r) {
  // Set before the check on self, so a call without one still answers with the large distance.
  r = kNoDistance;
  if (c.self == nullptr) return;
  const Rect mine = BoundingBox(c.game, *c.self);
  double best = kNoDistance;
  // Self is never measured, so -1 finds nothing and -2 measures to other.
  InstanceSet(c.game, c.self, c.other, ArgInt(c, 0), Accept::kAny).ForEachRead([&](const CInstance& other) {
    // Because best starts at kNoDistance, an instance further away than that does not change the
    // answer.
    if (&other != c.self) best = std::min(best, BoxGap(mine, BoundingBox(c.game, other)));
  });
  r = best;
}

void PathStart(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  // Game code supplies the path, speed, end action and absolute flag; the 1 and 0 between them are
  // fixed here.
  StartPath(c.game, *c.self, ArgInt(c, 0), ArgReal(c, 1), 1, 0, ArgInt(c, 2), ArgBool(c, 3));
}

void PathEnd(BuiltinCall& c, RValue&) {
  // Only the path index is cleared; position, speed and direction stay as the path left them.
  if (c.self != nullptr) c.self->path_index = -1;
}

// The number is how many arguments the handler reads, from index 0 upwards; keep the two in step.
constexpr BuiltinFunction kFunctions[] = {
    {"motion_set", 2, MotionSet},
    {"motion_add", 2, MotionAddFunction},
    {"move_towards_point", 3, MoveTowardsPointFunction},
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
