/*
 * Carries instances through creation, copying, change and destruction, running their events around
 * the bookkeeping of World. New instances are filled in before their create event runs, and old
 * ones are marked only after their destroy event, so both events work on complete instances.
 */
#include "world/instance_life.h"

#include "world/instance_state.h"
#include "world/performer.h"
#include "world/world.h"

namespace ludora {
namespace {

void RunDestroyEvent(GameContext& game, CInstance& self) {
  // The flag is what DestroyInstance and ChangeInstance test to keep the destroy event from
  // nesting in itself.
  self.destroying = true;
  PerformEvent(game, &self, &self, kEventDestroy, 0);
  self.destroying = false;
}

}  // namespace

CInstance& CreateInstance(GameContext& game, int object, double x, double y) {
  CInstance& inst = WorldOf(game).NewInstance(object, x, y);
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
  // Passing the old id lets ids stored by game code go on naming the changed instance.
  CInstance& changed = world.NewInstance(object, self.x, self.y, self.id);
  CopyInstanceState(changed, self);
  // The changed instance stays where the old one was on its path.
  changed.path_xorigin = self.path_xorigin;
  changed.path_yorigin = self.path_yorigin;
  // Has to follow the copy, which would otherwise put the old object's state over the new object's
  // defaults.
  SetObject(game, changed, object);
  world.Mark(self);
  if (perform) PerformEvent(game, &changed, &changed, kEventCreate, 0);
  return changed;
}

}  // namespace ludora
