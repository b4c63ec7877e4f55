// The instance tests the instance functions need: whether an instance
// contains a point, and whether two instances collide. Boxes first, then
// the masks of the stored sprites, pixel by pixel.
#pragma once

#include "gamefile/resource_records.h"

namespace ludora {

class CInstance;
class GameContext;

// bbox_left <= px < bbox_right + 1 and bbox_top <= py < bbox_bottom + 1;
// when precise, the mask sprite must have images and its mask must hold
// the point.
bool InstanceContainsPoint(const GameContext& game, const CInstance& inst, double px, double py, bool precise);

// Two different, unmarked instances whose boxes overlap and, both having a
// mask sprite with images, whose masks overlap at their current frames,
// positions, scales and angles.
bool InstancesCollide(const GameContext& game, const CInstance& a, const CInstance& b);
// The same with both bounding boxes at hand (the spatial index holds every
// instance's current one), so that they are not worked out again.
bool InstancesCollide(const GameContext& game, const CInstance& a, const Rect& box_a, const CInstance& b,
                      const Rect& box_b);

// The shape tests of the collision functions. Each first asks the shape's
// bounding rectangle (normalised) to overlap the box; when precise, the
// mask sprite must have images and its mask must meet the shape.
bool InstanceMeetsRectangle(const GameContext& game, const CInstance& inst, double x1, double y1, double x2,
                            double y2, bool precise);
// The ellipse inside the rectangle must really reach the box.
bool InstanceMeetsEllipse(const GameContext& game, const CInstance& inst, double x1, double y1, double x2,
                          double y2, bool precise);
// The segment, clipped to the box's columns, must pass through its rows.
bool InstanceMeetsLine(const GameContext& game, const CInstance& inst, double x1, double y1, double x2, double y2,
                       bool precise);

}  // namespace ludora
