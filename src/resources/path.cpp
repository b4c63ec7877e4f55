/*
 * Turns the control points of a path into a polyline with running distances, samples it by share
 * of its length, and edits the control points. ComputePath builds the geometry, straight or
 * smoothed, and PositionAt interpolates in it. PathGeometryOf keeps one geometry per path in the
 * game's resource state and rebuilds it when the path's record differs from the one it was built
 * from, so the editing functions only touch the record.
 */
#include "resources/path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/geometry.h"
#include "resources/resources_state.h"
#include "script/number.h"
#include "shell/context.h"

namespace ludora {
namespace {

// The distance stays 0 here; ComputePath fills it in once all points are known.
ComputedPoint Mid(const ComputedPoint& a, const ComputedPoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2, 0};
}

ComputedPoint FromControl(const PathPoint& p) { return {p.x, p.y, p.speed, 0}; }

double SquaredDistance(const ComputedPoint& a, const ComputedPoint& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// One quadratic curve from a to c with control point b; the end points
// themselves are added by the neighbouring segments.
void Subdivide(std::vector<ComputedPoint>& out, int depth, const ComputedPoint& a, const ComputedPoint& b,
               const ComputedPoint& c) {
  // Each level halves the curve at its middle point m. For a = (0, 0), b = (10, 0), c = (10, 10),
  // m is (7.5, 2.5), and the halves get the control points (5, 0) and (10, 5). Depth d adds at
  // most 2^d - 1 points.
  if (depth <= 0) return;
  const ComputedPoint m{(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4, (a.speed + 2 * b.speed + c.speed) / 4,
                        0};
  // A half is divided further only while its control point is more than 4 units from its end (16
  // is the square). First half, m, second half: this order keeps the points in the direction of
  // travel.
  if (SquaredDistance(b, a) > 16) Subdivide(out, depth - 1, a, Mid(a, b), m);
  out.push_back(m);
  if (SquaredDistance(b, c) > 16) Subdivide(out, depth - 1, m, Mid(b, c), c);
}

void Straight(const CPath& path, std::vector<ComputedPoint>& out) {
  for (const PathPoint& p : path.points) out.push_back(FromControl(p));
  // The first point is repeated so that the last segment leads back to the start.
  if (path.closed && !out.empty()) out.push_back(out.front());
}

void Smooth(const CPath& path, std::vector<ComputedPoint>& out) {
  const int n = static_cast<int>(path.points.size());
  if (n == 0) return;
  const int depth = std::clamp(path.precision, 0, kMaxPathPrecision);
  auto at = [&](int i) { return FromControl(path.points[static_cast<size_t>(i % n)]); };
  if (!path.closed) out.push_back(at(0));
  // Each curve runs between the midpoints on either side of its control point. A closed path has
  // one for every point, with indexes wrapping round; an open path of 4 points has 2, around its
  // inner points, and its ends are added separately.
  const int segments = path.closed ? n : n - 2;
  for (int i = 0; i < segments; ++i) {
    const ComputedPoint p0 = at(i), p1 = at(i + 1), p2 = at(i + 2);
    Subdivide(out, depth, Mid(p0, p1), p1, Mid(p1, p2));
  }
  if (!path.closed) {
    out.push_back(at(n - 1));
  } else if (!out.empty()) {
    // With precision 0 a closed path has no points here, hence the check before front().
    out.push_back(out.front());
  }
}

PathSample Sample(const ComputedPoint& p) { return {p.x, p.y, p.speed}; }

}  // namespace

PathGeometry ComputePath(const CPath& path) {
  PathGeometry g;
  if (path.kind == 1) {
    Smooth(path, g.points);
  } else {
    Straight(path, g.points);
  }
  // Each point stores the length travelled up to it: (0, 0), (3, 4), (3, 10) get 0, 5 and 11. The
  // distances never decrease, which the binary search in PositionAt relies on.
  for (size_t i = 1; i < g.points.size(); ++i) {
    const ComputedPoint& a = g.points[i - 1];
    ComputedPoint& b = g.points[i];
    g.length += std::sqrt(SquaredDistance(a, b));
    b.distance = g.length;
  }
  return g;
}

PathSample PositionAt(const PathGeometry& g, double t) {
  const auto& pts = g.points;
  if (pts.empty()) return {0, 0, 100};
  if (pts.size() == 1 || g.length == 0) return Sample(pts.front());
  if (!(t > 0)) return Sample(pts.front());  // NaN counts as the start
  if (t >= 1) return Sample(pts.back());
  const double length = g.length * t;
  // The first segment whose end lies beyond the position.
  const auto it = std::upper_bound(pts.begin() + 1, pts.end() - 1, length,
                                   [](double l, const ComputedPoint& p) { return l < p.distance; });
  // The search leaves out the first and last points, so i + 1 is always a valid index. With
  // distances 0, 5, 11 and t = 0.5 the position is 5.5, so i = 1 and the share of that segment is
  // 0.5 / 6.
  const size_t i = static_cast<size_t>(it - pts.begin()) - 1;
  const ComputedPoint& a = pts[i];
  const ComputedPoint& b = pts[i + 1];
  const double span = b.distance - a.distance;
  // Coinciding points make a segment of no length, which would divide by zero below.
  if (span == 0) return Sample(a);
  const double f = (length - a.distance) / span;
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f};
}

const PathGeometry* PathGeometryOf(GameContext& game, int path) {
  const CPath* record = game.res.paths.Get(path);
  if (record == nullptr) return nullptr;
  auto& cache = game.resources->paths;
  if (static_cast<int>(cache.size()) <= path) cache.resize(static_cast<size_t>(path) + 1);
  PathRuntime& slot = cache[static_cast<size_t>(path)];
  // The whole record is compared on every call, so edits need not mark the cache. The returned
  // pointer belongs to the cache: a later call may resize it or recompute the slot, so it should
  // not be kept.
  if (!slot.valid || !(slot.source == *record)) {
    slot.source = *record;
    slot.geometry = ComputePath(*record);
    slot.valid = true;
  }
  return &slot.geometry;
}

// ---- editing ----

PathPoint GetPathPoint(const CPath& path, int index) {
  if (index < 0 || index >= static_cast<int>(path.points.size())) return {0, 0, 1};
  return path.points[static_cast<size_t>(index)];
}

int AddPathPoint(CPath& path, double x, double y, double speed) {
  path.points.push_back({x, y, speed});
  return static_cast<int>(path.points.size()) - 1;
}

void InsertPathPoint(CPath& path, int index, double x, double y, double speed) {
  // An index equal to the number of points is allowed and appends.
  if (index < 0 || index > static_cast<int>(path.points.size())) return;
  path.points.insert(path.points.begin() + index, PathPoint{x, y, speed});
}

void ChangePathPoint(CPath& path, int index, double x, double y, double speed) {
  if (index < 0 || index >= static_cast<int>(path.points.size())) return;
  path.points[static_cast<size_t>(index)] = {x, y, speed};
}

void DeletePathPoint(CPath& path, int index) {
  if (index < 0 || index >= static_cast<int>(path.points.size())) return;
  path.points.erase(path.points.begin() + index);
}

void SetPathKind(CPath& path, int kind) { path.kind = kind == 1 ? 1 : 0; }

void SetPathPrecision(CPath& path, int precision) { path.precision = std::clamp(precision, 0, kMaxPathPrecision); }

// The box starts from the first point, so that paths lying entirely far
// away still get their true centre.
PathSample PathCenter(const CPath& path) {
  if (path.points.empty()) return {0, 0, 100};
  double min_x = path.points[0].x, max_x = min_x, min_y = path.points[0].y, max_y = min_y;
  for (const PathPoint& p : path.points) {
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
  }
  return {(min_x + max_x) / 2, (min_y + max_y) / 2, 100};
}

void ReversePath(CPath& path) { std::reverse(path.points.begin(), path.points.end()); }

void MirrorPath(CPath& path) {
  // The centre is taken before the loop, since moving points would shift it. With x from 10 to 30
  // it is 20, so 10 and 30 change places and the box stays where it was.
  const double cx = PathCenter(path).x;
  for (PathPoint& p : path.points) p.x = 2 * cx - p.x;
}

void FlipPath(CPath& path) {
  const double cy = PathCenter(path).y;
  for (PathPoint& p : path.points) p.y = 2 * cy - p.y;
}

void RotatePath(CPath& path, double degrees) {
  const PathSample c = PathCenter(path);
  const double a = Radians(degrees), cs = std::cos(a), sn = std::sin(a);
  for (PathPoint& p : path.points) {
    // Both offsets are taken before p changes, as each new coordinate needs both old ones. At 90
    // degrees the offset (1, 0) becomes (0, -1), which is counterclockwise where y grows
    // downwards.
    const double dx = p.x - c.x, dy = p.y - c.y;
    p.x = c.x + dx * cs + dy * sn;
    p.y = c.y + dy * cs - dx * sn;
  }
}

void ScalePath(CPath& path, double xscale, double yscale) {
  const PathSample c = PathCenter(path);
  for (PathPoint& p : path.points) {
    p.x = c.x + (p.x - c.x) * xscale;
    p.y = c.y + (p.y - c.y) * yscale;
  }
}

void ShiftPath(CPath& path, double dx, double dy) {
  for (PathPoint& p : path.points) p.x += dx, p.y += dy;
}

void AppendPath(CPath& path, const CPath& other) {
  const std::vector<PathPoint> points = other.points;  // a copy: other may be path itself
  path.points.insert(path.points.end(), points.begin(), points.end());
}

std::vector<std::vector<PathSample>> PathStrips(const PathGeometry& g, double x, double y, bool absolute) {
  constexpr double kMaxPoints = 1 << 20;  // a huge path still draws, with coarser steps
  std::vector<std::vector<PathSample>> strips;
  const double steps = std::min(RoundHalfEven(g.length / 4), kMaxPoints);
  // A length of 2 or less rounds to no steps and gives no strips; the negated test also catches
  // NaN before the cast to an integer.
  if (!(steps >= 1)) return strips;
  const int64_t n = static_cast<int64_t>(steps);
  double ox = x, oy = y;
  // A relative path is moved so that its start falls on (x, y); an absolute one is only shifted by
  // (x, y).
  if (!absolute) {
    const PathSample start = PositionAt(g, 0);
    ox = x - start.x, oy = y - start.y;
  }
  strips.emplace_back();
  for (int64_t i = 0; i <= n; ++i) {
    PathSample p = PositionAt(g, static_cast<double>(i) / static_cast<double>(n));
    p.x += ox, p.y += oy;
    strips.back().push_back(p);
    // A new strip begins with the point that ended the last, so the line has no gap. 1200 steps
    // give strips of 501, 501 and 201 points; the test i < n avoids a final strip of one point.
    if (i > 0 && i % 500 == 0 && i < n) strips.push_back({p});
  }
  return strips;
}

}  // namespace ludora
