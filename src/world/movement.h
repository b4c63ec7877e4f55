// The motion of one instance: adding a motion, friction and gravity.
#pragma once

namespace ludora {

class CInstance;

// hspeed += cos(dir)·speed, vspeed −= sin(dir)·speed; direction and speed
// follow.
void MotionAdd(CInstance& inst, double direction, double speed);

// Friction towards speed 0 (never past it), then gravity.
void ApplyFrictionAndGravity(CInstance& inst);

}  // namespace ludora
