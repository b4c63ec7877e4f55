// The motion planning functions: straight and potential steps, routes
// planned into paths, and the grids with their searches (mp_grid_draw is
// the graphics' own).
#include <algorithm>

#include "script/code.h"
#include "script/instance_set.h"
#include "shell/context.h"
#include "world/families.h"
#include "world/motion_planning.h"
#include "world/world.h"

namespace ludora {
namespace {

MotionPlanning& Planning(BuiltinCall& c) { return PlanningOf(WorldOf(c.game)); }

// The instances an object-or-instance value names, for the collision
// questions; false when the value names no object or instance at all.
bool ObjectObstacles(BuiltinCall& c, int i, Obstacles& out) {
  // The obstacles are filled in before the kind is known, so the object, all and id cases below
  // only have to give their verdict.
  const int target = ArgInt(c, i);
  out = Obstacles{target, false};
  switch (KindOf(target, Accept::kAny)) {
    // Self and other become the id of the actual instance, because the collision questions know
    // nothing of the calling script. Without such an instance the target is kNoone and the result
    // false.
    case TargetKind::kSelf: out.target = c.self != nullptr ? c.self->id : kNoone; return c.self != nullptr;
    case TargetKind::kOther: out.target = c.other != nullptr ? c.other->id : kNoone; return c.other != nullptr;
    // An object index must exist, whereas an instance id is accepted below without looking the
    // instance up.
    case TargetKind::kObject: return WorldOf(c.game).ObjectExists(target);
    case TargetKind::kAll:
    case TargetKind::kId: return true;
    case TargetKind::kNone: return false;
  }
  return false;
}

// Argument i as the obstacles: checkall, or an object-or-instance value.
template <bool kByObject>
bool ObstaclesArg(BuiltinCall& c, int i, Obstacles& out) {
  if constexpr (kByObject) {
    return ObjectObstacles(c, i, out);
  } else {
    // The script's flag is the opposite of solid_only: checkall true gives false, so instances
    // that are not solid block as well.
    out = Obstacles{kAll, !ArgBool(c, i)};
    return true;
  }
}

double Flag(bool b) { return b ? 1.0 : 0.0; }

using StepFunction = bool (*)(World&, CInstance&, double, double, double, const Obstacles&);

// The step function and the kind of fourth argument are both template parameters, so this one body
// serves four script functions. Without a calling instance or valid obstacles, r is left as it
// was.
template <StepFunction kStep, bool kByObject>
void Step(BuiltinCall& c, RValue& r) {
  Obstacles o;
  if (c.self == nullptr || !ObstaclesArg<kByObject>(c, 3, o)) return;
  r = Flag(kStep(WorldOf(c.game), *c.self, ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2), o));
}

// These settings belong to the world's planning state, not to the caller, so they hold for the
// later potential steps of every instance. The three numbers are raised to at least 1: a
// rotation_step of 0 would otherwise give no next direction to try. With 1.0 as the first
// argument, std::max also turns a NaN into 1.0.
void PotentialSettingsCall(BuiltinCall& c, RValue&) {
  PotentialSettings& p = Planning(c).potential;
  p.max_rotation = std::max(1.0, ArgReal(c, 0));
  p.rotation_step = std::max(1.0, ArgReal(c, 1));
  p.ahead = std::max(1.0, ArgReal(c, 2));
  p.rotate_on_spot = ArgBool(c, 3);
}

// The path argument i names, or null after its message.
CPath* PathArg(BuiltinCall& c, int i) { return ArgResource(c, i, c.game.res.paths, msg::kAssignMissingPath); }

// The path is looked up first, so a missing one is reported even when there is no calling
// instance.
template <bool kByObject>
void LinearPath(BuiltinCall& c, RValue& r) {
  CPath* path = PathArg(c, 0);
  Obstacles o;
  if (path == nullptr || c.self == nullptr || !ObstaclesArg<kByObject>(c, 4, o)) return;
  r = Flag(PlanLinearPath(WorldOf(c.game), *c.self, *path, ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3), o));
}

// The length factor takes argument 4 here, which moves the obstacles to argument 5.
template <bool kByObject>
void PotentialPath(BuiltinCall& c, RValue& r) {
  CPath* path = PathArg(c, 0);
  Obstacles o;
  if (path == nullptr || c.self == nullptr || !ObstaclesArg<kByObject>(c, 5, o)) return;
  r = Flag(PlanPotentialPath(WorldOf(c.game), *c.self, *path, ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3),
                             ArgReal(c, 4), o));
}

// ---- grids ----

MotionGrid* GridArg(BuiltinCall& c) { return GridOf(Planning(c), ArgInt(c, 0)); }

// The arguments are passed on as 64-bit integers, so CreateGrid can judge the sizes before they
// are narrowed to the grid's 32-bit fields. A refusal reaches the script as -1.
void GridCreate(BuiltinCall& c, RValue& r) {
  r = static_cast<double>(CreateGrid(Planning(c), ArgInteger(c, 0), ArgInteger(c, 1), ArgInteger(c, 2),
                                     ArgInteger(c, 3), ArgInteger(c, 4), ArgInteger(c, 5)));
}
void GridDestroy(BuiltinCall& c, RValue&) { DestroyGrid(Planning(c), ArgInt(c, 0)); }
void GridClearAll(BuiltinCall& c, RValue&) {
  // Only the contents are reset to 0, which means free; the grid keeps its size and its id.
  if (MotionGrid* g = GridArg(c)) std::fill(g->cells.begin(), g->cells.end(), 0);
}

// Adding and clearing a cell differ only in kForbid; an id without a grid is ignored.
template <bool kForbid>
void GridCell(BuiltinCall& c, RValue&) {
  if (MotionGrid* g = GridArg(c)) SetCell(*g, ArgInteger(c, 1), ArgInteger(c, 2), kForbid);
}
template <bool kForbid>
void GridRectangle(BuiltinCall& c, RValue&) {
  if (MotionGrid* g = GridArg(c))
    SetRectangle(*g, ArgInteger(c, 1), ArgInteger(c, 2), ArgInteger(c, 3), ArgInteger(c, 4), kForbid);
}

void GridAddInstances(BuiltinCall& c, RValue&) {
  MotionGrid* g = GridArg(c);
  if (g == nullptr) return;
  // Read once before the loop, as it applies to every instance in the set.
  const bool precise = ArgBool(c, 2);
  InstanceSet(c.game, c.self, c.other, ArgInt(c, 1)).ForEachRead([&](CInstance& inst) {
    ForbidInstance(c.game, *g, inst, precise);
  });
}

// The grid is checked before the path, so a bad grid id ends the call without the message for a
// missing path. In both cases r is not written.
void GridPathCall(BuiltinCall& c, RValue& r) {
  MotionGrid* g = GridArg(c);
  if (g == nullptr) return;
  CPath* path = PathArg(c, 1);
  if (path == nullptr) return;
  r = Flag(GridPath(Planning(c), *g, *path, ArgReal(c, 2), ArgReal(c, 3), ArgReal(c, 4), ArgReal(c, 5),
                    ArgBool(c, 6)));
}

// The number in each row is the argument count and must cover the highest index its handler reads:
// mp_grid_path reads 0 to 6, hence 7.
constexpr BuiltinFunction kFunctions[] = {
    {"mp_linear_step", 4, Step<LinearStep, false>},
    {"mp_linear_step_object", 4, Step<LinearStep, true>},
    {"mp_potential_step", 4, Step<PotentialStep, false>},
    {"mp_potential_step_object", 4, Step<PotentialStep, true>},
    {"mp_potential_settings", 4, PotentialSettingsCall},
    {"mp_linear_path", 5, LinearPath<false>},
    {"mp_linear_path_object", 5, LinearPath<true>},
    {"mp_potential_path", 6, PotentialPath<false>},
    {"mp_potential_path_object", 6, PotentialPath<true>},
    {"mp_grid_create", 6, GridCreate},
    {"mp_grid_destroy", 1, GridDestroy},
    {"mp_grid_clear_all", 1, GridClearAll},
    {"mp_grid_clear_cell", 3, GridCell<false>},
    {"mp_grid_add_cell", 3, GridCell<true>},
    {"mp_grid_clear_rectangle", 5, GridRectangle<false>},
    {"mp_grid_add_rectangle", 5, GridRectangle<true>},
    {"mp_grid_add_instances", 3, GridAddInstances},
    {"mp_grid_path", 7, GridPathCall},
};

}  // namespace

BuiltinFamily MotionPlanningFunctions() { return kFunctions; }

}  // namespace ludora
