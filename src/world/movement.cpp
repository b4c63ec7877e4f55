/*
 * Changes the motion and the position of a single instance, with all lasting state kept in the
 * instance itself. Motion is changed through the setters of instance_state.h, while snapping,
 * wrapping and jumping write x and y directly. Gravity is just one more motion, added by MotionAdd
 * once friction has been applied.
 */
#include "world/movement.h"

#include <cmath>

#include "base/geometry.h"
#include "library/random.h"
#include "script/code.h"
#include "script/instance.h"
#include "script/number.h"
#include "shell/context.h"
#include "world/collision_queries.h"
#include "world/instance_state.h"
#include "world/world.h"

namespace ludora {
namespace {

// A random coordinate in [low, high) snapped down to the grid.
double RandomCoordinate(GameContext& game, double low, double high, double snap) {
  double d = low + RandomBelow(game, static_cast<uint32_t>(high - low));
  if (snap > 0) d = std::floor(d / snap) * snap;
  return d;
}

}  // namespace

void MotionAdd(CInstance& inst, double direction, double speed) {
  // Both components are worked out before either setter runs. The sine is subtracted because y
  // grows downwards: direction 90 at speed 2 lowers vspeed by 2.
  const double h = inst.hspeed + CosDegrees(direction) * speed;
  const double v = inst.vspeed - SinDegrees(direction) * speed;
  SetHspeed(inst, h);
  SetVspeed(inst, v);
}

void ApplyFrictionAndGravity(CInstance& inst) {
  if (inst.friction != 0) {
    if (inst.speed > 0) {
      // Friction 0.5 on speed 0.3 gives -0.2, which is held at 0 so that friction cannot reverse
      // the motion.
      const double next = inst.speed - inst.friction;
      SetSpeed(inst, next < 0 ? 0 : next);
    } else if (inst.speed < 0) {
      const double next = inst.speed + inst.friction;
      SetSpeed(inst, next > 0 ? 0 : next);
    }
  }
  if (inst.gravity != 0) MotionAdd(inst, inst.gravity_direction, inst.gravity);
}


void MoveTowardsPoint(CInstance& inst, double x, double y, double speed) {
  // The offset to the point serves only to set the direction; SetSpeed then replaces its length by
  // the speed asked for.
  SetHspeed(inst, x - inst.x);
  SetVspeed(inst, y - inst.y);
  SetSpeed(inst, speed);
}

void SnapToGrid(CInstance& inst, double h, double v) {
  // Halves go to the even multiple: with h = 16, both 24 (1.5) and 40 (2.5) become 32.
  if (h > 0) inst.x = RoundHalfEven(inst.x / h) * h;
  if (v > 0) inst.y = RoundHalfEven(inst.y / v) * v;
}

bool OnGrid(const CInstance& inst, double h, double v) {
  const bool off_x = h > 0 && std::fabs(inst.x - RoundHalfEven(inst.x / h) * h) >= 0.001;
  const bool off_y = v > 0 && std::fabs(inst.y - RoundHalfEven(inst.y / v) * v) >= 0.001;
  return !off_x && !off_y;
}

void WrapInRoom(GameContext& game, CInstance& inst, bool horizontal, bool vertical, double margin) {
  const World& world = WorldOf(game);
  const double w = world.RoomWidth(), h = world.RoomHeight();
  if (horizontal) {
    if (inst.x < -margin) {
      // In a room 640 wide with margin 10, x = -11 becomes 649, which is still within the right
      // margin, so the next call does not send it back.
      inst.x += w + 2 * margin;
    } else if (inst.x > w + margin) {
      inst.x -= w + 2 * margin;
    }
  }
  if (vertical) {
    if (inst.y < -margin) {
      inst.y += h + 2 * margin;
    } else if (inst.y > h + margin) {
      inst.y -= h + 2 * margin;
    }
  }
}

void JumpToRandomPlace(GameContext& game, CInstance& inst, double h, double v) {
  World& world = WorldOf(game);
  double x_low = 0, x_high = world.RoomWidth(), y_low = 0, y_high = world.RoomHeight();
  if (MaskSprite(game, inst) != nullptr) {
    // Keep the box inside the room.
    const Rect b = BoundingBox(game, inst);
    // The limits are for the origin, not the box: an origin 16 right of the box's left edge may
    // not go below 16.
    x_low = RoundHalfEven(inst.x - b.left);
    x_high -= RoundHalfEven(b.right - inst.x);
    y_low = RoundHalfEven(inst.y - b.top);
    y_high -= RoundHalfEven(b.bottom - inst.y);
  }
  // A box larger than the room has no place to go: stay.
  if (!(x_high - x_low >= 1 && y_high - y_low >= 1)) return;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const double x = RandomCoordinate(game, x_low, x_high, h);
    const double y = RandomCoordinate(game, y_low, y_high, v);
    if (!AnyCollisionAt(world, inst, x, y, Targets{kAll, true, nullptr})) {
      inst.x = x;
      inst.y = y;
      return;
    }
  }
}

}  // namespace ludora
