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
#include "world/families.h"
#include "world/instance_state.h"
#include "world/world.h"

namespace ludora {
namespace {

constexpr double kNoone = -4;
// Unit steps of move_contact and move_outside without a distance, and at
// most (a huge distance in open space must not hang the game).
constexpr double kDefaultSteps = 1000, kMaxSteps = 1000000;

// Self and other name instances; everything else as given.
int TargetOf(const BuiltinCall& c, int target) {
  const CInstance* inst = target == kSelf ? c.self : target == kOther ? c.other : nullptr;
  if (target != kSelf && target != kOther) return target;
  return inst != nullptr ? inst->id : kNoone;
}

double IdOrNoone(const CInstance* inst) { return inst != nullptr ? static_cast<double>(inst->id) : kNoone; }

bool Free(World& world, CInstance& self, double x, double y, bool solid_only) {
  return !AnyCollisionAt(world, self, x, y, Targets{kAll, solid_only, nullptr});
}

void PlaceFree(BuiltinCall& c, RValue& r) {
  if (c.self == nullptr) return;
  r = Free(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), true) ? 1.0 : 0.0;
}

void PlaceEmpty(BuiltinCall& c, RValue& r) {
  if (c.self == nullptr) return;
  r = Free(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), false) ? 1.0 : 0.0;
}

void PlaceMeeting(BuiltinCall& c, RValue& r) {
  if (c.self == nullptr) return;
  const Targets t{TargetOf(c, ArgInt(c, 2)), false, nullptr};
  r = AnyCollisionAt(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), t) ? 1.0 : 0.0;
}

double Steps(double max_distance) {
  if (!(max_distance > 0)) return kDefaultSteps;
  return std::min(RoundHalfEven(max_distance), kMaxSteps);
}

// Moves in unit steps while the next place is free.
void ContactMove(World& world, CInstance& self, double dir, double max_distance, bool solid_only) {
  const double dx = CosDegrees(dir), dy = -SinDegrees(dir);
  const double steps = Steps(max_distance);
  if (!Free(world, self, self.x, self.y, solid_only)) return;
  for (double k = 0; k < steps; ++k) {
    if (!Free(world, self, self.x + dx, self.y + dy, solid_only)) break;
    self.x += dx;
    self.y += dy;
  }
}

// Moves in unit steps until the place is free.
void OutsideMove(World& world, CInstance& self, double dir, double max_distance, bool solid_only) {
  const double dx = CosDegrees(dir), dy = -SinDegrees(dir);
  const double steps = Steps(max_distance);
  if (Free(world, self, self.x, self.y, solid_only)) return;
  for (double k = 0; k < steps; ++k) {
    self.x += dx;
    self.y += dy;
    if (Free(world, self, self.x, self.y, solid_only)) break;
  }
}

void MoveContactSolid(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) ContactMove(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), true);
}
void MoveContactAll(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) ContactMove(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), false);
}

void MoveOutsideSolid(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) OutsideMove(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), true);
}
void MoveOutsideAll(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) OutsideMove(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), false);
}

void MoveContact(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  World& world = WorldOf(c.game);
  CInstance& self = *c.self;
  if (Free(world, self, self.x, self.y, true)) {
    ContactMove(world, self, ArgReal(c, 0), -1, true);
  } else {
    OutsideMove(world, self, ArgReal(c, 0), -1, true);
  }
}

// Reverses the speeds against the blocked axes.
void BounceAxes(World& world, CInstance& self, bool solid_only) {
  const double x = self.x, y = self.y, h = self.hspeed, v = self.vspeed;
  const bool bh = !Free(world, self, x + h, y, solid_only);
  const bool bv = !Free(world, self, x, y + v, solid_only);
  const bool bd = !Free(world, self, x + h, y + v, solid_only);
  if ((bh && bv) || (!bh && !bv && bd)) {
    SetHspeed(self, -h);
    SetVspeed(self, -v);
  } else if (bh) {
    SetHspeed(self, -h);
  } else if (bv) {
    SetVspeed(self, -v);
  }
}

// Reflects the direction about the free opening around it.
void BounceAdvanced(World& world, CInstance& self, bool solid_only, bool due) {
  const double d0 = RoundHalfEven(self.direction / 10) * 10;
  auto free_at = [&](double d) {
    return Free(world, self, self.x + CosDegrees(d) * self.speed, self.y - SinDegrees(d) * self.speed, solid_only);
  };
  double d1 = d0, d2 = d0;
  for (int k = 0; k < 35; ++k) {
    d1 -= 10;
    if (free_at(d1)) break;
    due = true;
  }
  for (int k = 0; k < 35; ++k) {
    d2 += 10;
    if (free_at(d2)) break;
    due = true;
  }
  if (due) SetDirection(self, d1 + d2 + 180 - d0);
}

void Bounce(BuiltinCall& c, bool solid_only) {
  if (c.self == nullptr) return;
  World& world = WorldOf(c.game);
  CInstance& self = *c.self;
  bool due = false;
  if (!Free(world, self, self.x, self.y, solid_only)) {
    self.x = self.xprevious;
    self.y = self.yprevious;
    due = true;
  }
  if (ArgBool(c, 0)) {
    BounceAdvanced(world, self, solid_only, due);
  } else {
    BounceAxes(world, self, solid_only);
  }
}

void MoveBounceSolid(BuiltinCall& c, RValue&) { Bounce(c, true); }
void MoveBounceAll(BuiltinCall& c, RValue&) { Bounce(c, false); }

// The collision shapes: the first target meeting the shape, self skipped
// when asked.
void Meet(BuiltinCall& c, RValue& r, const ShapeQuery& q, int target_arg) {
  const Targets t{TargetOf(c, ArgInt(c, target_arg)), false, ArgBool(c, target_arg + 2) ? c.self : nullptr};
  r = IdOrNoone(FirstMeeting(WorldOf(c.game), q, t));
}

void CollisionPoint(BuiltinCall& c, RValue& r) {
  Meet(c, r, {Shape::kPoint, ArgReal(c, 0), ArgReal(c, 1), 0, 0, ArgBool(c, 3)}, 2);
}

template <Shape S>
void CollisionShape(BuiltinCall& c, RValue& r) {
  Meet(c, r, {S, ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgBool(c, 5)}, 4);
}

void CollisionCircle(BuiltinCall& c, RValue& r) {
  const double x = ArgReal(c, 0), y = ArgReal(c, 1), radius = ArgReal(c, 2);
  Meet(c, r, {Shape::kEllipse, x - radius, y - radius, x + radius, y + radius, ArgBool(c, 4)}, 3);
}

constexpr BuiltinFunction kFunctions[] = {
    {"place_free", 2, PlaceFree},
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
