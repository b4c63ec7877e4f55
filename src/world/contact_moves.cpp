/*
 * Moves and bounces an instance by trial: each candidate position goes to PlaceFree, which asks
 * the collision index, and the answer decides the next step. The two movers write self.x and
 * self.y directly, one unit at a time. BounceOff first undoes an overlap, then changes only the
 * motion and leaves the position alone.
 */
#include "world/contact_moves.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "script/code.h"
#include "script/instance.h"
#include "script/number.h"
#include "world/collision_queries.h"
#include "world/instance_state.h"
#include "world/world.h"

namespace ludora {
namespace {

// Unit steps without a distance, and at most (a huge distance in open space
// must not hang the game).
constexpr double kDefaultSteps = 1000, kMaxSteps = 1000000;

double Steps(double max_distance) {
  // Written as a negation so that NaN, like zero and negatives, takes the default.
  if (!(max_distance > 0)) return kDefaultSteps;
  return std::min(RoundHalfEven(max_distance), kMaxSteps);
}

// Reverses the speeds against the blocked axes.
void BounceAxes(World& world, CInstance& self, bool solid_only) {
  const double x = self.x, y = self.y, h = self.hspeed, v = self.vspeed;
  const bool bh = !PlaceFree(world, self, x + h, y, solid_only);
  const bool bv = !PlaceFree(world, self, x, y + v, solid_only);
  const bool bd = !PlaceFree(world, self, x + h, y + v, solid_only);
  // The diagonal counts only when both single axes are free, as when heading exactly into a
  // corner; then both speeds reverse.
  if ((bh && bv) || (!bh && !bv && bd)) {
    SetHspeed(self, -h);
    SetVspeed(self, -v);
  } else if (bh) {
    SetHspeed(self, -h);
  } else if (bv) {
    SetVspeed(self, -v);
  }
}

// Reflects the direction about the free opening around it.
void BounceAdvanced(World& world, CInstance& self, bool solid_only, bool due) {
  // The search works in tens of degrees around the rounded direction, and d0 itself is never
  // tested.
  const double d0 = RoundHalfEven(self.direction / 10) * 10;
  auto free_at = [&](double d) {
    return PlaceFree(world, self, self.x + CosDegrees(d) * self.speed, self.y - SinDegrees(d) * self.speed, solid_only);
  };
  double d1 = d0, d2 = d0;
  for (int k = 0; k < 35; ++k) {
    d1 -= 10;
    if (free_at(d1)) break;
    due = true;
  }
  for (int k = 0; k < 35; ++k) {
    d2 += 10;
    if (free_at(d2)) break;
    due = true;
  }
  // With direction 270 over a flat floor, the first free angles are 180 and 360, giving 180 + 360
  // + 180 - 270 = 450, the same heading as 90: straight up. If all 35 tries fail on both sides,
  // the offsets cancel and the result is d0 + 180, straight back.
  if (due) SetDirection(self, d1 + d2 + 180 - d0);
}

}  // namespace

bool PlaceFree(World& world, CInstance& self, double x, double y, bool solid_only) {
  return !AnyCollisionAt(world, self, x, y, Targets{kAll, solid_only, nullptr});
}

// Moves in unit steps while the next place is free.
void MoveToContact(World& world, CInstance& self, double dir, double max_distance, bool solid_only) {
  // Room y grows downward, hence the minus: dir 90 gives dy = -1.
  const double dx = CosDegrees(dir), dy = -SinDegrees(dir);
  const double steps = Steps(max_distance);
  if (!PlaceFree(world, self, self.x, self.y, solid_only)) return;
  for (double k = 0; k < steps; ++k) {
    // The test comes before the move, so self stops at the last free place.
    if (!PlaceFree(world, self, self.x + dx, self.y + dy, solid_only)) break;
    self.x += dx;
    self.y += dy;
  }
}

// Moves in unit steps until the place is free.
void MoveOutside(World& world, CInstance& self, double dir, double max_distance, bool solid_only) {
  const double dx = CosDegrees(dir), dy = -SinDegrees(dir);
  const double steps = Steps(max_distance);
  if (PlaceFree(world, self, self.x, self.y, solid_only)) return;
  // Here the move comes first; when the steps run out, self stays where the last one put it, even
  // if still overlapping.
  for (double k = 0; k < steps; ++k) {
    self.x += dx;
    self.y += dy;
    if (PlaceFree(world, self, self.x, self.y, solid_only)) break;
  }
}

void MoveToContactOrOutside(World& world, CInstance& self, double direction) {
  if (PlaceFree(world, self, self.x, self.y, true)) {
    // A distance of -1 selects the default 1000 steps.
    MoveToContact(world, self, direction, -1, true);
  } else {
    MoveOutside(world, self, direction, -1, true);
  }
}

void BounceOff(World& world, CInstance& self, bool precise, bool solid_only) {
  bool due = false;
  if (!PlaceFree(world, self, self.x, self.y, solid_only)) {
    self.x = self.xprevious;
    self.y = self.yprevious;
    due = true;
  }
  // Only the precise bounce uses `due`: after an overlap it turns the instance even if the first
  // angle on each side is free.
  if (precise) {
    BounceAdvanced(world, self, solid_only, due);
  } else {
    BounceAxes(world, self, solid_only);
  }
}

}  // namespace ludora
