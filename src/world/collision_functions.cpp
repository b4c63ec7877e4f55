// Placing, moving into contact, bouncing and the collision shapes: the
// functions that ask whether an instance would meet others somewhere.
// Every question goes through the spatial index (collision_queries.h).
#include <cmath>

#include "base/geometry.h"
#include "script/code.h"
#include "script/instance.h"
#include "script/number.h"
#include "shell/context.h"
#include "world/collision_queries.h"
#include "world/contact_moves.h"
#include "world/families.h"
#include "world/instance_state.h"
#include "world/world.h"

namespace ludora {
namespace {

// What game code receives when no instance is found, and what self or other becomes when there is
// none.
constexpr double kNoone = -4;

// Self and other name instances; everything else as given.
int TargetOf(const BuiltinCall& c, int target) {
  // Resolved here because the queries know nothing of the calling instance. With self being
  // instance 100005, a target of kSelf becomes 100005, while an object index passes through
  // unchanged.
  const CInstance* inst = target == kSelf ? c.self : target == kOther ? c.other : nullptr;
  if (target != kSelf && target != kOther) return target;
  return inst != nullptr ? inst->id : kNoone;
}

double IdOrNoone(const CInstance* inst) { return inst != nullptr ? static_cast<double>(inst->id) : kNoone; }

void PlaceFreeFunction(BuiltinCall& c, RValue& r) {
  // Without a calling instance there is nothing to place, and the result is left as the caller set
  // it.
  if (c.self == nullptr) return;
  r = PlaceFree(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), true) ? 1.0 : 0.0;
}

// Differs from PlaceFreeFunction only in the last flag.
void PlaceEmpty(BuiltinCall& c, RValue& r) {
  if (c.self == nullptr) return;
  r = PlaceFree(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), false) ? 1.0 : 0.0;
}

void PlaceMeeting(BuiltinCall& c, RValue& r) {
  if (c.self == nullptr) return;
  // No instance needs skipping here, as an instance never collides with itself in
  // InstancesCollide.
  const Targets t{TargetOf(c, ArgInt(c, 2)), false, nullptr};
  r = AnyCollisionAt(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), t) ? 1.0 : 0.0;
}

// The solid and all variants share one routine each for contact and for moving outside; the final
// flag alone tells them apart.
void MoveContactSolid(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MoveToContact(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), true);
}
void MoveContactAll(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MoveToContact(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), false);
}

void MoveOutsideSolid(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MoveOutside(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), true);
}
void MoveOutsideAll(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MoveOutside(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), false);
}

void MoveContact(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) MoveToContactOrOutside(WorldOf(c.game), *c.self, ArgReal(c, 0));
}

// Shared body of the bounce functions; the game's one argument is read as a boolean and passed on.
void Bounce(BuiltinCall& c, bool solid_only) {
  if (c.self != nullptr) BounceOff(WorldOf(c.game), *c.self, ArgBool(c, 0), solid_only);
}

void MoveBounceSolid(BuiltinCall& c, RValue&) { Bounce(c, true); }
void MoveBounceAll(BuiltinCall& c, RValue&) { Bounce(c, false); }

// The collision shapes: the first target meeting the shape, self skipped
// when asked.
void Meet(BuiltinCall& c, RValue& r, const ShapeQuery& q, int target_arg) {
  // The argument two places after the target asks for self to be skipped; the one between them is
  // the precise flag, which the callers read. For collision_point the target is argument 2, so the
  // skip flag is argument 4. If there is no self, nothing is skipped.
  const Targets t{TargetOf(c, ArgInt(c, target_arg)), false, ArgBool(c, target_arg + 2) ? c.self : nullptr};
  r = IdOrNoone(FirstMeeting(WorldOf(c.game), q, t));
}

void CollisionPoint(BuiltinCall& c, RValue& r) {
  // The zeros fill the second corner, which a point query does not read.
  Meet(c, r, {Shape::kPoint, ArgReal(c, 0), ArgReal(c, 1), 0, 0, ArgBool(c, 3)}, 2);
}

// Serves the shapes given by two corners: arguments 0 to 3 are the coordinates, 4 the target, 5
// the precise flag and 6 the skip flag.
template <Shape S>
void CollisionShape(BuiltinCall& c, RValue& r) {
  Meet(c, r, {S, ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgBool(c, 5)}, 4);
}

// A circle is asked as the ellipse in its bounding square: centre (100, 50) and radius 10 give
// (90, 40) to (110, 60). A negative radius gives the same square, because the corners are put in
// order later.
void CollisionCircle(BuiltinCall& c, RValue& r) {
  const double x = ArgReal(c, 0), y = ArgReal(c, 1), radius = ArgReal(c, 2);
  Meet(c, r, {Shape::kEllipse, x - radius, y - radius, x + radius, y + radius, ArgBool(c, 4)}, 3);
}

// Each row holds the name game code uses, the number of arguments and the handler. The counts must
// cover the highest argument a handler reads, including the skip flag that Meet finds from the
// target's position. move_bounce and move_bounce_solid share a handler.
constexpr BuiltinFunction kFunctions[] = {
    {"place_free", 2, PlaceFreeFunction},
    {"place_empty", 2, PlaceEmpty},
    {"place_meeting", 3, PlaceMeeting},
    {"move_contact", 1, MoveContact},
    {"move_contact_solid", 2, MoveContactSolid},
    {"move_contact_all", 2, MoveContactAll},
    {"move_outside_solid", 2, MoveOutsideSolid},
    {"move_outside_all", 2, MoveOutsideAll},
    {"move_bounce", 1, MoveBounceSolid},
    {"move_bounce_solid", 1, MoveBounceSolid},
    {"move_bounce_all", 1, MoveBounceAll},
    {"collision_point", 5, CollisionPoint},
    {"collision_rectangle", 7, CollisionShape<Shape::kRectangle>},
    {"collision_circle", 6, CollisionCircle},
    {"collision_ellipse", 7, CollisionShape<Shape::kEllipse>},
    {"collision_line", 7, CollisionShape<Shape::kLine>},
};

}  // namespace

BuiltinFamily CollisionFunctions() { return kFunctions; }

}  // namespace ludora
