// The primitive builder of 3D mode and the ready-made shapes, which build
// their triangle fans and strips through it. Where the vertices go is the
// output's business: the device at once, or a model's mesh.
#pragma once

#include <cstddef>
#include <vector>

#include "graphics/d3d_types.h"

namespace ludora {

inline constexpr size_t kMaxVertices3d = 32001;
inline constexpr int kMinShapeSteps = 3, kMaxShapeSteps = 128;

// A primitive under construction: its vertices stay until the next begin,
// so ending it twice draws it twice; vertices past the limit are dropped.
struct PrimitiveBuilder {
  int kind = 0;
  int texture = -1;
  std::vector<Vertex3d> vertices;
  void Begin(int new_kind, int new_texture);
  void Add(const Vertex3d& v);
};

// Where primitives go. A shape calls Begin, Add and End for each of its
// fans and strips between ShapeBegin and ShapeEnd.
class PrimitiveOutput {
 public:
  virtual ~PrimitiveOutput() = default;
  virtual void Begin(int kind) = 0;
  virtual void Add(const Vertex3d& v) = 0;
  virtual void End() = 0;
  virtual void ShapeBegin() {}
  virtual void ShapeEnd() {}
};

// Corners and texture repeats of a shape; colour and tint of its vertices.
struct ShapeBox {
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  double hrepeat = 1, vrepeat = 1;
};

void ShapeBlock(PrimitiveOutput& out, const ShapeBox& b, const Vertex3d& paint);
void ShapeCylinder(PrimitiveOutput& out, const ShapeBox& b, bool closed, int steps, const Vertex3d& paint);
void ShapeCone(PrimitiveOutput& out, const ShapeBox& b, bool closed, int steps, const Vertex3d& paint);
void ShapeEllipsoid(PrimitiveOutput& out, const ShapeBox& b, int steps, const Vertex3d& paint);
void ShapeWall(PrimitiveOutput& out, const ShapeBox& b, const Vertex3d& paint);
void ShapeFloor(PrimitiveOutput& out, const ShapeBox& b, const Vertex3d& paint);

}  // namespace ludora
