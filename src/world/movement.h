// The motion of one instance: adding a motion, friction and gravity, and the
// exact sines and cosines of whole right angles that keep axis-aligned
// motions free of rounding noise.
#pragma once

namespace ludora {

class CInstance;

// cos d and sin d for d in degrees; exact (0, 1, -1) at multiples of 90.
double CosDegrees(double degrees);
double SinDegrees(double degrees);

// hspeed += cos(dir)·speed, vspeed −= sin(dir)·speed; direction and speed
// follow.
void MotionAdd(CInstance& inst, double direction, double speed);

// Friction towards speed 0 (never past it), then gravity.
void ApplyFrictionAndGravity(CInstance& inst);

}  // namespace ludora
