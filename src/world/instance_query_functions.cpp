// Finding and counting instances. Object-or-instance arguments: -3 all, an
// object (its family), an instance id; self (-1) and other (-2) only where
// a function says so; any other negative value, noone included, matches
// nothing. Instances marked for destruction are never found.
#include <limits>

#include "script/instance.h"
#include "script/instance_set.h"
#include "world/collision_queries.h"
#include "world/families.h"
#include "world/world.h"

namespace ludora {
namespace {

constexpr double kNoone = -4;

double IdOrNoone(const CInstance* inst) { return inst != nullptr ? static_cast<double>(inst->id) : kNoone; }

// -1 and -2 are answered by the functions that honour them; the other
// forms name instances through the set.
constexpr Accept kQueried = Accept::kAll | Accept::kObjects | Accept::kIds;

void Find(BuiltinCall& c, RValue& r) {
  int n = ArgInt(c, 1);
  r = kNoone;
  if (n < 0) return;
  const CInstance* found = nullptr;
  InstanceSet(c.game, c.self, c.other, ArgInt(c, 0), kQueried).ForEachRead([&](CInstance& inst) {
    if (n-- == 0) found = &inst;
    return found == nullptr;
  });
  r = IdOrNoone(found);
}

// Self or other for -1 / -2, when it exists and is not marked, deactivated
// or not (the set holds alive instances only).
const CInstance* SelfOrOther(const BuiltinCall& c, int target) {
  const CInstance* inst = target == kSelf ? c.self : c.other;
  return inst != nullptr && !inst->marked ? inst : nullptr;
}

bool IsSelfOrOther(int target) { return KindOf(target, Accept::kSelfOther) != TargetKind::kNone; }

void Exists(BuiltinCall& c, RValue& r) {
  const int target = ArgInt(c, 0);
  const bool found = IsSelfOrOther(target) ? SelfOrOther(c, target) != nullptr
                                           : !InstanceSet(c.game, c.self, c.other, target, kQueried).Empty();
  r = found ? 1.0 : 0.0;
}

void Number(BuiltinCall& c, RValue& r) {
  const int target = ArgInt(c, 0);
  if (IsSelfOrOther(target)) {
    r = SelfOrOther(c, target) != nullptr ? 1.0 : 0.0;
  } else {
    r = static_cast<double>(InstanceSet(c.game, c.self, c.other, target, kQueried).Count());
  }
}

// The first instance whose mask holds the point (through the spatial index).
CInstance* AtPoint(BuiltinCall& c, int target) {
  return FirstMeeting(WorldOf(c.game), ShapeQuery{Shape::kPoint, ArgReal(c, 0), ArgReal(c, 1), 0, 0, true},
                      Targets{target, false, nullptr});
}

void Position(BuiltinCall& c, RValue& r) { r = IdOrNoone(AtPoint(c, ArgInt(c, 2))); }

// The instance whose squared distance to the point is best by `better`;
// ties keep the first in list order. Instance ids are not accepted.
template <class Better>
void Extreme(BuiltinCall& c, RValue& r, double start, Better&& better) {
  const double x = ArgReal(c, 0), y = ArgReal(c, 1);
  double best = start;
  const CInstance* found = nullptr;
  InstanceSet(c.game, c.self, c.other, ArgInt(c, 2), Accept::kAll | Accept::kObjects).ForEachRead([&](CInstance& inst) {
    const double d = (inst.x - x) * (inst.x - x) + (inst.y - y) * (inst.y - y);
    if (better(d, best)) best = d, found = &inst;
  });
  r = IdOrNoone(found);
}

void Nearest(BuiltinCall& c, RValue& r) {
  // Any distance counts: the search starts from infinity.
  Extreme(c, r, std::numeric_limits<double>::infinity(), [](double d, double best) { return d < best; });
}

void Furthest(BuiltinCall& c, RValue& r) {
  Extreme(c, r, -1.0, [](double d, double best) { return d > best; });
}

void Place(BuiltinCall& c, RValue& r) {
  r = kNoone;
  if (c.self == nullptr) return;
  r = IdOrNoone(
      FirstCollisionAt(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), Targets{ArgInt(c, 2), false, nullptr}));
}

void PositionEmpty(BuiltinCall& c, RValue& r) { r = AtPoint(c, kAll) == nullptr ? 1.0 : 0.0; }

void PositionMeeting(BuiltinCall& c, RValue& r) { r = AtPoint(c, ArgInt(c, 2)) != nullptr ? 1.0 : 0.0; }

constexpr BuiltinFunction kFunctions[] = {
    {"instance_find", 2, Find},
    {"instance_exists", 1, Exists},
    {"instance_number", 1, Number},
    {"instance_position", 3, Position},
    {"instance_nearest", 3, Nearest},
    {"instance_furthest", 3, Furthest},
    {"instance_place", 3, Place},
    {"position_empty", 2, PositionEmpty},
    {"position_meeting", 3, PositionMeeting},
};

}  // namespace

BuiltinFamily InstanceQueryFunctions() { return kFunctions; }

}  // namespace ludora
