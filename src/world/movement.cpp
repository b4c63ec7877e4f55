#include "world/movement.h"

#include <cmath>

#include "base/geometry.h"
#include "script/instance.h"
#include "world/instance_state.h"

namespace ludora {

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
      SetSpeed(inst, next < 0 ? 0 : next);
    } else if (inst.speed < 0) {
      const double next = inst.speed + inst.friction;
      SetSpeed(inst, next > 0 ? 0 : next);
    }
  }
  if (inst.gravity != 0) MotionAdd(inst, inst.gravity_direction, inst.gravity);
}

}  // namespace ludora
