/*
 * Creates, copies, changes and destroys instances, pairing each change with the create or destroy
 * event that belongs to it. New instances come from World::NewInstance and have their state filled
 * in before their create event runs, so that event sees finished values. Destruction runs the
 * destroy event first and marks the instance afterwards. The marked and destroying flags keep
 * events that call back into these functions from running a destroy event twice.
 */
#include "world/instance_life.h"

#include "script/code.h"
#include "script/instance_set.h"
#include "world/collision.h"
#include "world/instance_state.h"
#include "world/performer.h"
#include "world/world.h"

namespace ludora {
namespace {

void RunDestroyEvent(GameContext& game, CInstance& self) {
  // While this flag is up, a nested DestroyInstance or ChangeInstance on self skips the event,
  // which could otherwise recurse without end.
  self.destroying = true;
  PerformEvent(game, &self, &self, kEventDestroy, 0);
  self.destroying = false;
}

// Calls f(inst) for every instance that contains the point now.
template <class F>
void AtPosition(GameContext& game, double x, double y, F&& f) {
  // f may run events that create or mark instances, so the walk goes over a snapshot and tests
  // Alive and the mask afresh as each instance is reached.
  InstanceSnapshot snapshot(WorldOf(game), kAll);
  for (CInstance* inst : snapshot.List())
    if (inst->Alive() && InstanceContainsPoint(game, *inst, x, y, true)) f(*inst);
}

}  // namespace

CInstance& CreateInstance(GameContext& game, int object, double x, double y) {
  CInstance& inst = WorldOf(game).NewInstance(object, x, y);
  PerformEvent(game, &inst, &inst, kEventCreate, 0);
  return inst;
}

CInstance& CreateMovingInstance(GameContext& game, int object, double x, double y, double speed, double direction) {
  CInstance& inst = WorldOf(game).NewInstance(object, x, y);
  SetSpeed(inst, speed);
  SetDirection(inst, direction);
  PerformEvent(game, &inst, &inst, kEventCreate, 0);
  return inst;
}

CInstance& CopyInstance(GameContext& game, CInstance& self, bool perform_create) {
  CInstance& copy = WorldOf(game).NewInstance(self.object_index, self.x, self.y);
  CopyInstanceState(copy, self);
  if (perform_create) PerformEvent(game, &copy, &copy, kEventCreate, 0);
  return copy;
}

void DestroyInstance(GameContext& game, CInstance& self) {
  if (!self.marked && !self.destroying) RunDestroyEvent(game, self);
  WorldOf(game).Mark(self);
}

CInstance& ChangeInstance(GameContext& game, CInstance& self, int object, bool perform) {
  World& world = WorldOf(game);
  if (perform && !self.destroying) RunDestroyEvent(game, self);
  // The id is handed over here because CopyInstanceState keeps the target's own id.
  CInstance& changed = world.NewInstance(object, self.x, self.y, self.id);
  CopyInstanceState(changed, self);
  // The changed instance stays where the old one was on its path.
  changed.path_xorigin = self.path_xorigin;
  changed.path_yorigin = self.path_yorigin;
  // Must follow the copy, which brought over the old object_index, sprite and other defaults.
  SetObject(game, changed, object);
  world.Mark(self);
  if (perform) PerformEvent(game, &changed, &changed, kEventCreate, 0);
  return changed;
}

void DestroyAtPosition(GameContext& game, double x, double y) {
  AtPosition(game, x, y, [&](CInstance& inst) { DestroyInstance(game, inst); });
}

void ChangeAtPosition(GameContext& game, double x, double y, int object, bool perform) {
  AtPosition(game, x, y, [&](CInstance& inst) { ChangeInstance(game, inst, object, perform); });
}

}  // namespace ludora
