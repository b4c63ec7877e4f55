/*
 * Turns a box of two corners into fans and strips of vertices and sends them to whichever output
 * the caller supplies. Flat faces go through Quad, cylinder and cone through Tube, and the
 * ellipsoid makes its own strips; all of them emit vertices through Put, which starts from the
 * caller's paint vertex. Each shape brackets its primitives with ShapeBegin and ShapeEnd, and an
 * output may change state between the two, so no path may leave a shape after the first without
 * reaching the second. The builder at the end collects the vertices of one primitive.
 */
#include "graphics/d3d_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ludora {
namespace {

// Primitive kinds as passed to Begin; DrawPrimitive3d casts the same numbers to the device's
// PrimitiveKind.
constexpr int kFan = 6, kStrip = 5;

struct Point {
  double x, y, z;
};

// One vertex of a shape: position, normal and texture coordinate on the
// shape's colour.
void Put(PrimitiveOutput& out, const Vertex3d& paint, Point p, Point n, double u, double v) {
  // Copying the paint carries over its colour and tint, which an output may need to colour the
  // vertex later.
  Vertex3d vertex = paint;
  vertex.x = float(p.x), vertex.y = float(p.y), vertex.z = float(p.z);
  vertex.nx = float(n.x), vertex.ny = float(n.y), vertex.nz = float(n.z);
  vertex.u = float(u), vertex.v = float(v);
  out.Add(vertex);
}

// A four-corner fan with one normal; corners as (position, u, v).
struct Corner {
  Point p;
  double u, v;
};
// The corners must go round the edge in order: the fan makes triangles 0-1-2 and 0-2-3, and a
// crossed order would fold the face.
void Quad(PrimitiveOutput& out, const Vertex3d& paint, Point normal, const Corner (&corners)[4]) {
  out.Begin(kFan);
  for (const Corner& c : corners) Put(out, paint, c.p, normal, c.u, c.v);
  out.End();
}

// Keeps the step count within 3..128, so 0 becomes 3 and 500 becomes 128. The divisions by the
// step count rely on it never being 0.
int ClampSteps(int steps) { return std::clamp(steps, kMinShapeSteps, kMaxShapeSteps); }

// Cylinder and cone share their rings; the cone's strip pairs start at
// the apex.
void Tube(PrimitiveOutput& out, const ShapeBox& b, bool closed, int steps, bool cone, const Vertex3d& paint) {
  const int s = ClampSteps(steps);
  const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
  const double rx = (b.x2 - b.x1) / 2, ry = (b.y2 - b.y1) / 2;
  const double h = b.hrepeat, v = b.vrepeat;
  std::vector<double> cs(size_t(s) + 1), sn(size_t(s) + 1);
  // There is one entry more than steps: the last lies on the first again, so the strip closes
  // while its texture coordinate reaches the full repeat instead of jumping back to 0.
  for (int i = 0; i <= s; ++i) {
    const double a = 2 * std::numbers::pi * i / s;
    cs[size_t(i)] = std::cos(a), sn[size_t(i)] = std::sin(a);
  }
  const auto ring = [&](int i, double z) { return Point{cx + cs[size_t(i)] * rx, cy + sn[size_t(i)] * ry, z}; };
  out.ShapeBegin();
  // A cone has its apex at z2 and so gets no upper lid. All vertices of a lid share one texture
  // coordinate, so it takes a single point of the texture.
  if (closed && !cone) {
    out.Begin(kFan);
    Put(out, paint, {cx, cy, b.z2}, {0, 0, 1}, 0, v);
    for (int i = 0; i <= s; ++i) Put(out, paint, ring(i, b.z2), {0, 0, 1}, 0, v);
    out.End();
  }
  out.Begin(kStrip);
  for (int i = 0; i <= s; ++i) {
    const Point side{cs[size_t(i)], sn[size_t(i)], 0};
    // The texture runs round the side: with a repeat of 2 and 8 steps, i = 4 gives 1, one whole
    // texture after half a turn.
    const double u = h * i / s;
    if (cone) Put(out, paint, {cx, cy, b.z2}, {0, 0, 1}, u, v);
    else Put(out, paint, ring(i, b.z2), side, u, v);
    Put(out, paint, ring(i, b.z1), side, u, 0);
  }
  out.End();
  if (closed) {
    out.Begin(kFan);
    Put(out, paint, {cx, cy, b.z1}, {0, 0, -1}, 0, 0);
    // The lower ring runs backwards because this lid faces the other way, which reverses its
    // winding against the upper one.
    for (int i = s; i >= 0; --i) Put(out, paint, ring(i, b.z1), {0, 0, -1}, 0, 0);
    out.End();
  }
  out.ShapeEnd();
}

}  // namespace

void PrimitiveBuilder::Begin(int new_kind, int new_texture) {
  kind = new_kind;
  texture = new_texture;
  vertices.clear();
}

void PrimitiveBuilder::Add(const Vertex3d& v) {
  if (vertices.size() < kMaxVertices3d) vertices.push_back(v);
}

void ShapeBlock(PrimitiveOutput& out, const ShapeBox& b, const Vertex3d& paint) {
  // Each face has four vertices of its own, 24 in all, since a corner shared by three faces needs
  // three different normals. The texture repeats apply to every face separately.
  const double x1 = b.x1, y1 = b.y1, z1 = b.z1, x2 = b.x2, y2 = b.y2, z2 = b.z2, h = b.hrepeat, v = b.vrepeat;
  out.ShapeBegin();
  Quad(out, paint, {0, 0, -1}, {{{x1, y1, z1}, 0, 0}, {{x1, y2, z1}, 0, v}, {{x2, y2, z1}, h, v}, {{x2, y1, z1}, h, 0}});
  Quad(out, paint, {0, 0, 1}, {{{x1, y1, z2}, 0, 0}, {{x2, y1, z2}, h, 0}, {{x2, y2, z2}, h, v}, {{x1, y2, z2}, 0, v}});
  Quad(out, paint, {0, 1, 0}, {{{x1, y2, z1}, 0, 0}, {{x1, y2, z2}, 0, v}, {{x2, y2, z2}, h, v}, {{x2, y2, z1}, h, 0}});
  Quad(out, paint, {1, 0, 0}, {{{x2, y2, z1}, 0, 0}, {{x2, y2, z2}, 0, v}, {{x2, y1, z2}, h, v}, {{x2, y1, z1}, h, 0}});
  Quad(out, paint, {0, -1, 0}, {{{x2, y1, z1}, 0, 0}, {{x2, y1, z2}, 0, v}, {{x1, y1, z2}, h, v}, {{x1, y1, z1}, h, 0}});
  Quad(out, paint, {-1, 0, 0}, {{{x1, y1, z1}, 0, 0}, {{x1, y1, z2}, 0, v}, {{x1, y2, z2}, h, v}, {{x1, y2, z1}, h, 0}});
  out.ShapeEnd();
}

void ShapeCylinder(PrimitiveOutput& out, const ShapeBox& b, bool closed, int steps, const Vertex3d& paint) {
  Tube(out, b, closed, steps, false, paint);
}

void ShapeCone(PrimitiveOutput& out, const ShapeBox& b, bool closed, int steps, const Vertex3d& paint) {
  Tube(out, b, closed, steps, true, paint);
}

void ShapeEllipsoid(PrimitiveOutput& out, const ShapeBox& b, int steps, const Vertex3d& paint) {
  // Half as many rings as steps, rounded up: 7 steps give 4 rings, and the minimum of 3 gives 2.
  const int s = ClampSteps(steps), rings = (s + 1) / 2;
  const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2, cz = (b.z1 + b.z2) / 2;
  const double rx = (b.x2 - b.x1) / 2, ry = (b.y2 - b.y1) / 2, rz = (b.z2 - b.z1) / 2;
  const auto put = [&](double theta, double phi, double u, double v) {
    // The point on the unit sphere serves twice: scaled by the radii it is the position, unscaled
    // it is the normal. The normal is therefore that of a sphere even when the radii differ.
    const Point n{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    Put(out, paint, {cx + rx * n.x, cy + ry * n.y, cz + rz * n.z}, n, u, v);
  };
  out.ShapeBegin();
  for (int j = 0; j < rings; ++j) {
    // The angle runs from the z2 end at 0 to the z1 end at pi. The lower edge of one ring is
    // computed like the upper edge of the next, so they meet.
    const double ta = std::numbers::pi * j / rings, tb = std::numbers::pi * (j + 1) / rings;
    out.Begin(kStrip);
    for (int i = 0; i <= s; ++i) {
      const double phi = 2 * std::numbers::pi * i / s, u = b.hrepeat * i / s;
      put(ta, phi, u, b.vrepeat * j / rings);
      put(tb, phi, u, b.vrepeat * (j + 1) / rings);
    }
    out.End();
  }
  out.ShapeEnd();
}

void ShapeWall(PrimitiveOutput& out, const ShapeBox& b, const Vertex3d& paint) {
  const double dx = b.x2 - b.x1, dy = b.y2 - b.y1, length = std::sqrt(dx * dx + dy * dy);
  // A wall without length in x and y has no direction, and its normal would divide by zero.
  // Returning before ShapeBegin keeps the begin and end calls paired.
  if (length == 0) return;
  const double h = b.hrepeat, v = b.vrepeat;
  out.ShapeBegin();
  // The normal is the wall's direction turned a quarter in the xy plane: from (0, 0) to (3, 4) the
  // length is 5 and the normal (0.8, -0.6, 0). Swapping the ends reverses it.
  Quad(out, paint, {dy / length, -dx / length, 0},
       {{{b.x1, b.y1, b.z1}, 0, 0}, {{b.x2, b.y2, b.z1}, h, 0}, {{b.x2, b.y2, b.z2}, h, v}, {{b.x1, b.y1, b.z2}, 0, v}});
  out.ShapeEnd();
}

void ShapeFloor(PrimitiveOutput& out, const ShapeBox& b, const Vertex3d& paint) {
  const double h = b.hrepeat, v = b.vrepeat;
  out.ShapeBegin();
  // The x1 edge lies at z1 and the x2 edge at z2, so different heights give a slope; the normal
  // stays straight along z.
  Quad(out, paint, {0, 0, 1},
       {{{b.x1, b.y1, b.z1}, 0, 0}, {{b.x1, b.y2, b.z1}, 0, v}, {{b.x2, b.y2, b.z2}, h, v}, {{b.x2, b.y1, b.z2}, h, 0}});
  out.ShapeEnd();
}

}  // namespace ludora
