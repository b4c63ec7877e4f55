// Moving instances and colliding them: the two passes of a step that the
// motion code owns.
#pragma once

namespace ludora {

class World;

// Friction, gravity, path following and motion of every active instance,
// in list order.
void MoveInstances(World& world);

// The collision events of the step, in the order the runner defines.
void PerformCollisionEvents(World& world);

}  // namespace ludora
