// Paths: the polyline an instance follows, built from a path's control
// points (straight or smoothed, open or closed), its length, and the point
// and speed factor at any position 0..1 along it. The control points stay in
// the record (CPath); the polyline is derived and cached per path in the
// resources' state, rebuilt whenever the record no longer matches it, so
// that no edit can leave a stale polyline behind.
#pragma once

#include <vector>

#include "gamefile/resource_records.h"

namespace ludora {

class GameContext;

inline constexpr int kMaxPathPrecision = 8;

struct PathSample {
  double x = 0, y = 0, speed = 100;
};

struct ComputedPoint {
  double x = 0, y = 0, speed = 100, distance = 0;
};

// The polyline actually followed, with the cumulative distance of each
// point from the first.
struct PathGeometry {
  std::vector<ComputedPoint> points;
  double length = 0;
};

// Builds the polyline of a path (its precision clamped to 0..8).
PathGeometry ComputePath(const CPath& path);
// Where position t (clamped to 0..1) lies: (0, 0, 100) for an empty path.
PathSample PositionAt(const PathGeometry& geometry, double t);

// The polyline of a valid path, up to date with its record; null for an
// invalid index.
const PathGeometry* PathGeometryOf(GameContext& game, int path);

// ---- editing the control points (the record alone) ----

// (0, 0, 1) for an index outside 0..count-1.
PathPoint GetPathPoint(const CPath& path, int index);
int AddPathPoint(CPath& path, double x, double y, double speed);
// Insert before index, 0 <= index <= count; otherwise nothing.
void InsertPathPoint(CPath& path, int index, double x, double y, double speed);
void ChangePathPoint(CPath& path, int index, double x, double y, double speed);
void DeletePathPoint(CPath& path, int index);
void SetPathKind(CPath& path, int kind);            // outside 0..1 becomes 0
void SetPathPrecision(CPath& path, int precision);  // clamped to 0..8

// The centre of the control points' bounding box; (0, 0) without points.
PathSample PathCenter(const CPath& path);
void ReversePath(CPath& path);
void MirrorPath(CPath& path);  // x about the centre
void FlipPath(CPath& path);    // y about the centre
// Counter-clockwise on the screen for a positive angle, about the centre.
void RotatePath(CPath& path, double degrees);
void ScalePath(CPath& path, double xscale, double yscale);
void ShiftPath(CPath& path, double dx, double dy);
// Appends the other's control points; appending a path to itself doubles it.
void AppendPath(CPath& path, const CPath& other);

// The line strips that draw a path: points at every length / n (n =
// round(length / 4), capped), offset so that the path starts at (x, y), or
// by (x, y) when absolute. A strip holds at most 501 points; the next one
// begins with the last point of the previous.
std::vector<std::vector<PathSample>> PathStrips(const PathGeometry& geometry, double x, double y, bool absolute);

}  // namespace ludora
