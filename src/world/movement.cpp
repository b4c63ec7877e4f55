/*
 * Adds motions, friction and gravity to one instance, going through the motion setters so that the
 * cartesian and polar values stay in step.
 */
#include "world/movement.h"

#include <cmath>
#include <numbers>

#include "script/instance.h"
#include "world/instance_state.h"

namespace ludora {

double CosDegrees(double degrees) { return SinDegrees(degrees + 90); }

double SinDegrees(double degrees) {
  const double turns = degrees / 90;
  if (turns == std::floor(turns) && std::fabs(turns) < 1e15) {
    // fmod keeps the sign, so adding 4 and taking the remainder again brings negative turns into 0
    // to 3: -90 degrees is -1, becomes 3 and gives -1.
    switch (static_cast<long long>(std::fmod(turns, 4) + 4) % 4) {
      case 0: return 0;
      case 1: return 1;
      case 2: return 0;
      default: return -1;
    }
  }
  return std::sin(degrees * std::numbers::pi / 180);
}

void MotionAdd(CInstance& inst, double direction, double speed) {
  const double h = inst.hspeed + CosDegrees(direction) * speed;
  const double v = inst.vspeed - SinDegrees(direction) * speed;
  SetHspeed(inst, h);
  SetVspeed(inst, v);
}

void ApplyFrictionAndGravity(CInstance& inst) {
  if (inst.friction != 0) {
    if (inst.speed > 0) {
      const double next = inst.speed - inst.friction;
      // Stopping through SetSpeed keeps the direction. Speed 0.3 with friction 0.5 ends at 0, not
      // at -0.2.
      SetSpeed(inst, next < 0 ? 0 : next);
    } else if (inst.speed < 0) {
      const double next = inst.speed + inst.friction;
      SetSpeed(inst, next > 0 ? 0 : next);
    }
  }
  // Comes last, so friction does not eat into the gravity added in the same step.
  if (inst.gravity != 0) MotionAdd(inst, inst.gravity_direction, inst.gravity);
}

}  // namespace ludora
