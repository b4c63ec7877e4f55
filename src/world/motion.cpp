#include "world/motion.h"

#include "script/instance.h"
#include "shell/context.h"
#include "world/movement.h"
#include "world/path_following.h"
#include "world/performer.h"
#include "world/world.h"

namespace ludora {

void MoveInstances(World& world) {
  GameContext& game = world.Game();
  if (world.RoomRequest() != kRoomRequestNone) return;
  // Instances made by an end-of-path event move from the next step on.
  InstanceSnapshot snapshot(world, kAll);
  const auto& list = snapshot.List();
  for (size_t n = 0; n < list.size(); ++n) {
    FetchAhead(list, n);
    CInstance* inst = list[n];
    if (!inst->Alive()) continue;
    ApplyFrictionAndGravity(*inst);
    if (AdvancePath(game, *inst)) PerformEvent(game, inst, inst, kEventOther, kOtherEndOfPath);
    inst->x += inst->hspeed;
    inst->y += inst->vspeed;
  }
  // Every box may have moved.
  world.touches.TouchAll();
}

}  // namespace ludora
