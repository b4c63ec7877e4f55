// Stand-ins for the motion passes until the motion code is in.
#include "world/motion.h"

namespace ludora {

void MoveInstances(World&) {}
void PerformCollisionEvents(World&) {}

}  // namespace ludora
