/*
 * Moves an instance along a path whose position runs from 0 at the start to 1 at the end.
 * StartPath stores the path, speed, scale, orientation and origin in the instance, and each
 * AdvancePath call then moves the position on, lets EndOfPath deal with a passed end and has Place
 * put the instance there. The geometry is looked up again on each call, so nothing here holds on
 * to it.
 */
#include "world/path_following.h"

#include <cmath>

#include "base/geometry.h"
#include "resources/path.h"
#include "script/instance.h"
#include "shell/context.h"
#include "world/instance_state.h"

namespace ludora {
namespace {

struct Turn {
  double scale, c, s;
  // A path displacement as the instance sees it: scaled, then turned by
  // the orientation (counter-clockwise on the screen).
  void Apply(double dx, double dy, double& ox, double& oy) const {
    // With orientation 90, c is 0 and s is 1, so a displacement of (10, 0) becomes (0, -10), which
    // is up on the screen.
    ox = scale * (dx * c + dy * s);
    oy = scale * (dy * c - dx * s);
  }
};

Turn TurnOf(const CInstance& inst) {
  const double o = Radians(inst.path_orientation);
  return {inst.path_scale, std::cos(o), std::sin(o)};
}

// The end actions. `past_end` tells which end was passed: a backward path
// that lands exactly on 0 has passed its start, not its end.
void EndOfPath(const PathGeometry& g, CInstance& inst, bool past_end) {
  double& pos = inst.path_position;
  switch (inst.path_endaction) {
    case kPathRestart:
      // Shifting by a whole lap keeps the overshoot: 1.04 becomes 0.04, and -0.04 becomes 0.96.
      pos += past_end ? -1 : 1;
      break;
    case kPathContinue: {
      // The origin moves by the scaled and turned distance between the path's ends, so the next
      // lap begins where this one finished.
      const PathSample end = PositionAt(g, 1), start = PositionAt(g, 0);
      double dx, dy;
      TurnOf(inst).Apply(end.x - start.x, end.y - start.y, dx, dy);
      const double sign = past_end ? 1 : -1;
      inst.path_xorigin += sign * dx;
      inst.path_yorigin += sign * dy;
      pos += past_end ? -1 : 1;
      break;
    }
    case kPathReverse:
      if (past_end) {
        // The overshoot is mirrored, 1.04 becoming 0.96. The sign of the speed is set by the end
        // that was passed, not toggled.
        pos = 2 - pos;
        inst.path_speed = -std::fabs(inst.path_speed);
      } else {
        pos = -pos;
        inst.path_speed = std::fabs(inst.path_speed);
      }
      break;
    default:
      pos = 1;
      // Without a path index the next AdvancePath returns at once; Place still runs for this step,
      // using the geometry already in hand.
      inst.path_index = -1;
      break;
  }
}

void Place(const PathGeometry& g, CInstance& inst) {
  const PathSample p = PositionAt(g, inst.path_position), s = PositionAt(g, 0);
  double dx, dy;
  TurnOf(inst).Apply(p.x - s.x, p.y - s.y, dx, dy);
  const double nx = inst.path_xorigin + dx, ny = inst.path_yorigin + dy;
  // The step is passed through the setters while inst.x and inst.y still hold the old place, so
  // the direction follows the travel. The speeds are then zeroed, or ordinary motion would move
  // the instance a second time.
  SetHspeed(inst, nx - inst.x);
  SetVspeed(inst, ny - inst.y);
  SetSpeed(inst, 0);
  inst.hspeed = inst.vspeed = 0;
  inst.x = nx;
  inst.y = ny;
}

}  // namespace

void StartPath(GameContext& game, CInstance& inst, int path, double speed, double scale, double orientation,
               int end_action, bool absolute) {
  inst.path_index = path;
  if (path < 0) return;
  const PathGeometry* g = PathGeometryOf(game, path);
  // AdvancePath divides by the length; written this way, the test refuses NaN as well as 0.
  if (g == nullptr || !(g->length > 0)) {
    inst.path_index = -1;
    return;
  }
  inst.path_speed = speed;
  inst.path_position = inst.path_positionprevious = speed < 0 ? 1 : 0;
  if (scale < 0) {
    inst.path_index = -1;
    return;
  }
  inst.path_scale = scale;
  inst.path_orientation = orientation;
  inst.path_endaction = end_action;
  if (absolute) {
    const PathSample p = PositionAt(*g, inst.path_position);
    inst.x = p.x;
    inst.y = p.y;
  }
  inst.path_xorigin = inst.x;
  inst.path_yorigin = inst.y;
}

bool AdvancePath(GameContext& game, CInstance& inst) {
  if (inst.path_index < 0 || inst.path_speed == 0) return false;
  const PathGeometry* g = PathGeometryOf(game, inst.path_index);
  if (g == nullptr || !(g->length > 0)) return false;
  // The path's own speed is a percentage, and dividing by the scale keeps the pace on screen.
  // Speed 4 at 100 percent, scale 2 and length 200 adds 0.01, which is 4 pixels of the 400 drawn.
  const double factor = PositionAt(*g, inst.path_position).speed / (100 * inst.path_scale);
  const double next = inst.path_position + inst.path_speed * factor / g->length;
  if (std::isnan(next)) return false;  // a zero scale with a zero factor: no way to tell
  inst.path_position = next;
  bool ended = false;
  if (next >= 1 || next <= 0) {
    ended = true;
    EndOfPath(*g, inst, next >= 1);
  }
  Place(*g, inst);
  return ended;
}

}  // namespace ludora
