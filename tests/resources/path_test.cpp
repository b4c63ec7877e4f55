/*
 * Checks how a path's control points become a polyline with a length, and how that polyline is
 * sampled and drawn. ComputePath turns the record into a PathGeometry, and PositionAt finds place
 * and speed at a fraction of its length. Other tests edit the record itself, by index or about its
 * centre. The last one checks that geometry fetched through the game keeps up with changes to the
 * record.
 */
#include "resources/path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/context.h"

namespace ludora {
namespace {

// Kind 0 joins the points with straight lines and kind 1 smooths them. Paths are closed unless a
// test says otherwise.
CPath MakePath(std::vector<PathPoint> points, int kind = 0, bool closed = true, int precision = 4) {
  CPath p;
  p.points = std::move(points);
  p.kind = kind;
  p.closed = closed;
  p.precision = precision;
  return p;
}

void ExpectSample(const PathSample& s, double x, double y, double speed = 100) {
  EXPECT_NEAR(s.x, x, 1e-9);
  EXPECT_NEAR(s.y, y, 1e-9);
  EXPECT_NEAR(s.speed, speed, 1e-9);
}

// Closing adds the start again as a third point, so the length is 10 + 10 = 20. Position 0.75 is
// 15 along, halfway back, where x is 5 and the speed is midway between 50 and 100. Positions
// outside 0 to 1 are clamped, and NaN gives the start.
TEST(Path, StraightClosedReturnsToItsStart) {
  const PathGeometry g = ComputePath(MakePath({{0, 0, 100}, {10, 0, 50}}));
  ASSERT_EQ(g.points.size(), 3u);
  EXPECT_EQ(g.points[2].x, 0);
  EXPECT_EQ(g.length, 20);
  ExpectSample(PositionAt(g, 0.75), 5, 0, 75);
  ExpectSample(PositionAt(g, 0.5), 10, 0, 50);
  ExpectSample(PositionAt(g, 0.25), 5, 0, 75);
  ExpectSample(PositionAt(g, -3), 0, 0, 100);
  ExpectSample(PositionAt(g, 7), 0, 0, 100);
  ExpectSample(PositionAt(g, std::nan("")), 0, 0, 100);
}

TEST(Path, SmoothOpenCurve) {
  const PathGeometry g = ComputePath(MakePath({{0, 0}, {100, 0}, {100, 100}}, 1, false, 1));
  ASSERT_EQ(g.points.size(), 3u);
  // The curve runs between the midpoints (50, 0) and (100, 50) with (100, 0) as control point. Its
  // middle is a quarter of each midpoint plus half the control point: 12.5 + 50 + 25 = 87.5.
  EXPECT_DOUBLE_EQ(g.points[1].x, 87.5);
  EXPECT_DOUBLE_EQ(g.points[1].y, 12.5);
  EXPECT_NEAR(g.length, 2 * std::sqrt(7812.5), 1e-9);
  ExpectSample(PositionAt(g, 0.5), 87.5, 12.5);
}

TEST(Path, SmoothSpecialShapes) {
  // Two points open: the straight segment.
  PathGeometry g = ComputePath(MakePath({{0, 0}, {30, 40}}, 1, false));
  ASSERT_EQ(g.points.size(), 2u);
  EXPECT_EQ(g.length, 50);
  // Precision 0: only the end points when open, nothing when closed.
  g = ComputePath(MakePath({{0, 0}, {50, 0}, {50, 50}}, 1, false, 0));
  EXPECT_EQ(g.points.size(), 2u);
  g = ComputePath(MakePath({{0, 0}, {50, 0}, {50, 50}}, 1, true, 0));
  EXPECT_TRUE(g.points.empty());
  ExpectSample(PositionAt(g, 0.3), 0, 0, 100);
  // A closed smooth path ends where it starts; every level adds at most
  // 2^precision - 1 points per segment.
  g = ComputePath(MakePath({{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1, true, 3));
  EXPECT_EQ(g.points.front().x, g.points.back().x);
  // Four segments with 2^3 - 1 = 7 points each, plus the closing point, make 29.
  EXPECT_EQ(g.points.size(), 4u * 7 + 1);
  // A precision out of range in the record is clamped, not followed.
  g = ComputePath(MakePath({{0, 0}, {2000, 0}, {2000, 2000}}, 1, false, -5));
  EXPECT_EQ(g.points.size(), 2u);
}

// The length is 0 here, so a fraction of it cannot pick a place and dividing by it must be
// avoided.
TEST(Path, CoincidentPointsGiveTheFirstPoint) {
  const PathGeometry g = ComputePath(MakePath({{5, 6, 20}, {5, 6, 80}}, 0, false));
  ExpectSample(PositionAt(g, 0.7), 5, 6, 20);
}

TEST(Path, PointEditsAndTheirGuards) {
  CPath p = MakePath({});
  EXPECT_EQ(AddPathPoint(p, 1, 2, 3), 0);
  InsertPathPoint(p, 1, 4, 5, 6);  // count: appends
  InsertPathPoint(p, 3, 7, 8, 9);  // count + 1: nothing
  ASSERT_EQ(p.points.size(), 2u);
  EXPECT_EQ(p.points[1].x, 4);
  ChangePathPoint(p, 2, 0, 0, 0);
  DeletePathPoint(p, -1);
  EXPECT_EQ(p.points.size(), 2u);
  // A bad index gives a stand-alone point with speed 1, not the 100 of a default point.
  const PathPoint bad = GetPathPoint(p, 5);
  EXPECT_EQ(bad.speed, 1);
  SetPathPrecision(p, 12);
  EXPECT_EQ(p.precision, 8);
  SetPathKind(p, 5);
  EXPECT_EQ(p.kind, 0);
}

TEST(Path, GeometricEditsAboutTheCentre) {
  CPath p = MakePath({{0, 0, 10}, {10, 0, 20}, {10, 20, 30}});
  // The centre is that of the bounding box, not the mean of the points, which would have x = 6.67.
  const PathSample c = PathCenter(p);
  EXPECT_EQ(c.x, 5);
  EXPECT_EQ(c.y, 10);
  CPath r = p;
  RotatePath(r, 90);
  // (10, 0) lies 5 right and 10 up of the centre; a quarter turn counter-clockwise makes that 10
  // left and 5 up, so (-5, 5).
  EXPECT_NEAR(r.points[1].x, -5, 1e-9);
  EXPECT_NEAR(r.points[1].y, 5, 1e-9);
  CPath m = p;
  MirrorPath(m);
  EXPECT_EQ(m.points[1].x, 0);
  CPath f = p;
  FlipPath(f);
  EXPECT_EQ(f.points[2].y, 0);
  EXPECT_EQ(f.points[2].speed, 30);
  CPath s = p;
  ScalePath(s, 2, 0.5);
  EXPECT_EQ(s.points[0].x, -5);
  EXPECT_EQ(s.points[0].y, 5);
  ReversePath(s);
  EXPECT_EQ(s.points[0].speed, 30);
  // Far away paths keep their true centre.
  CPath far = MakePath({{3e8, 3e8}, {3e8 + 10, 3e8}});
  EXPECT_EQ(PathCenter(far).x, 3e8 + 5);
  // Appending a path to itself doubles it.
  AppendPath(p, p);
  EXPECT_EQ(p.points.size(), 6u);
}

TEST(Path, StripsOfDrawing) {
  const PathGeometry g = ComputePath(MakePath({{0, 0}, {10, 0}}));
  auto strips = PathStrips(g, 0, 0, true);
  ASSERT_EQ(strips.size(), 1u);
  std::vector<double> xs;
  for (const PathSample& s : strips[0]) xs.push_back(s.x);
  // The closed path is 20 long and sampled every 4: distance 12 is x = 8 on the way back, and 16
  // is x = 4.
  EXPECT_EQ(xs, (std::vector<double>{0, 4, 8, 8, 4, 0}));
  strips = PathStrips(g, 100, 50, false);
  EXPECT_EQ(strips[0][0].x, 100);
  EXPECT_EQ(strips[0][0].y, 50);
  // Long paths: strips of at most 501 points sharing their joints.
  const PathGeometry long_path = ComputePath(MakePath({{0, 0}, {4000, 0}}, 0, false));
  strips = PathStrips(long_path, 0, 0, true);
  // 4000 / 4 = 1000 steps need 1001 points; two strips of 501 hold them with the joint counted
  // twice.
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].size(), 501u);
  EXPECT_EQ(strips[1].front().x, strips[0].back().x);
  EXPECT_EQ(strips[1].size(), 501u);
}

TEST(Path, GeometryFollowsTheRecord) {
  GameContext game;
  game.res.paths.Add("p");
  CPath& p = *game.res.paths.Get(0);
  p.points = {{0, 0}, {10, 0}};
  EXPECT_EQ(PathGeometryOf(game, 0)->length, 20);
  // Changed directly in the record, with no call to rebuild; the next lookup must notice by
  // itself.
  p.closed = false;
  EXPECT_EQ(PathGeometryOf(game, 0)->length, 10);
  EXPECT_EQ(PathGeometryOf(game, 1), nullptr);
  EXPECT_EQ(PathGeometryOf(game, -1), nullptr);
}

}  // namespace
}  // namespace ludora
