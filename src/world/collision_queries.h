// Questions about who is where, answered through the spatial index: an
// instance placed somewhere, or a shape, against the instances of an
// object-or-instance value (all, an object's family, an instance id).
// Only alive instances are found; answers are the first match in the order
// of the lists (the family's list, or the active list for all).
#pragma once

#include <cmath>
#include <limits>

#include "gamefile/resource_records.h"

namespace ludora {

class CInstance;
class World;

// Which instances take part.
struct Targets {
  int target = 0;        // an object-or-instance value; -3 all
  bool solid_only = false;
  const CInstance* skip = nullptr;
};

// The instance, put at (x, y) for the question and back afterwards, collides
// with one of the targets: the first such target, or null.
CInstance* FirstCollisionAt(World& world, CInstance& self, double x, double y, const Targets& targets);
// The same when any will do.
bool AnyCollisionAt(World& world, CInstance& self, double x, double y, const Targets& targets);

// The shapes of the collision functions.
enum class Shape { kPoint, kRectangle, kEllipse, kLine };
struct ShapeQuery {
  Shape shape = Shape::kPoint;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool precise = false;
};
CInstance* FirstMeeting(World& world, const ShapeQuery& query, const Targets& targets);

// The pixels a rectangle (any corner order) may touch, widened by one and
// kept in the int range, for asking the index.
Rect RegionOf(double x1, double y1, double x2, double y2);

}  // namespace ludora
