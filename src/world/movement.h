// The motion of one instance: adding a motion, friction and gravity,
// heading for a point, the grid, wrapping round the room and jumping to a
// random free place.
#pragma once

namespace ludora {

class CInstance;
class GameContext;

// hspeed += cos(dir)·speed, vspeed −= sin(dir)·speed; direction and speed
// follow.
void MotionAdd(CInstance& inst, double direction, double speed);

// Friction towards speed 0 (never past it), then gravity.
void ApplyFrictionAndGravity(CInstance& inst);

// Heads for (x, y) at `speed`.
void MoveTowardsPoint(CInstance& inst, double x, double y, double speed);
// Rounds the position to cells of h by v (an axis whose size is not above
// 0 stays).
void SnapToGrid(CInstance& inst, double h, double v);
// The position is within 0.001 of the grid on each axis that has a size.
bool OnGrid(const CInstance& inst, double h, double v);
// An instance beyond a side of the room by more than `margin` comes in at
// the other side, horizontally and vertically as asked.
void WrapInRoom(GameContext& game, CInstance& inst, bool horizontal, bool vertical, double margin);
// Up to 100 random places on the grid (h by v) with the box inside the
// room; the first free of every instance is taken, else the instance stays.
void JumpToRandomPlace(GameContext& game, CInstance& inst, double h, double v);

}  // namespace ludora
