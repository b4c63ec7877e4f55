// 3D primitives built vertex by vertex, and the ready-made shapes.
#include "graphics/d3d_state.h"
#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "shell/context.h"

namespace ludora {
namespace {

// The kind is not checked here: DrawPrimitive3d draws nothing for one outside 1..6.
void Begin(BuiltinCall& c, RValue&) { D3dOf(c.game).primitive.Begin(ArgInt(c, 0), kNoTexture); }
void BeginTexture(BuiltinCall& c, RValue&) { D3dOf(c.game).primitive.Begin(ArgInt(c, 0), ArgInt(c, 1)); }
void End(BuiltinCall& c, RValue&) { DrawPrimitive3d(c.game); }

// What a vertex built-in passes after x, y, z.
struct VertexArgs {
  // Which groups are present. They follow in the order normal, texture, colour, and the positional
  // initialisers in the function table rely on this field order.
  bool normal, texture, color;
};

// One body serves the eight vertex built-ins, with `next` as the index of the first argument not
// yet read. With all three groups the normal is at 3 to 5, the texture at 6 and 7, the colour at 8
// and the alpha at 9, ten arguments in all.
template <VertexArgs kArgs>
void AddVertex(BuiltinCall& c, RValue&) {
  // Starting from the drawing colour gives the forms without a colour argument the current colour
  // and alpha.
  Vertex3d v = DrawingColorVertex(c.game);
  v.x = float(ArgReal(c, 0)), v.y = float(ArgReal(c, 1)), v.z = float(ArgReal(c, 2));
  int next = 3;
  if (kArgs.normal) {
    v.nx = float(ArgReal(c, 3)), v.ny = float(ArgReal(c, 4)), v.nz = float(ArgReal(c, 5));
    next = 6;
  }
  if (kArgs.texture) {
    v.u = float(ArgReal(c, next)), v.v = float(ArgReal(c, next + 1));
    next += 2;
  }
  if (kArgs.color) v.color = DeviceColor(ArgColor(c, next), ArgAlpha(c, next + 1));
  D3dOf(c.game).primitive.Add(v);
}

// Arguments 0 to 5 are the two corners and 7 and 8 the texture repeats; index 6 is left to the
// caller.
ShapeBox ArgBox(const BuiltinCall& c) {
  // The texture id sits after the corners.
  return {ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgReal(c, 4), ArgReal(c, 5),
          ArgReal(c, 7), ArgReal(c, 8)};
}

enum class Shape { kBlock, kCylinder, kCone, kEllipsoid, kWall, kFloor };

template <Shape kShape>
void DrawShape(BuiltinCall& c, RValue&) {
  // Shapes go through the same builder as the game's own primitive, so drawing one between a begin
  // and its end discards the vertices collected so far.
  ImmediateOutput out(c.game, ArgInt(c, 6));
  const ShapeBox box = ArgBox(c);
  const Vertex3d paint = DrawingColorVertex(c.game);
  // The shape is a template argument, so each instantiation takes one fixed case. Arguments from
  // index 9 on differ: cylinder and cone have the closed flag there and the steps at 10, while the
  // ellipsoid has no flag and its steps at 9.
  switch (kShape) {
    case Shape::kBlock: ShapeBlock(out, box, paint); break;
    case Shape::kCylinder: ShapeCylinder(out, box, ArgBool(c, 9), ArgInt(c, 10), paint); break;
    case Shape::kCone: ShapeCone(out, box, ArgBool(c, 9), ArgInt(c, 10), paint); break;
    case Shape::kEllipsoid: ShapeEllipsoid(out, box, ArgInt(c, 9), paint); break;
    case Shape::kWall: ShapeWall(out, box, paint); break;
    case Shape::kFloor: ShapeFloor(out, box, paint); break;
  }
}

constexpr BuiltinFunction kFunctions[] = {
    {"d3d_primitive_begin", 1, Begin},
    {"d3d_primitive_begin_texture", 2, BeginTexture},
    {"d3d_vertex", 3, AddVertex<VertexArgs{false, false, false}>},
    {"d3d_vertex_color", 5, AddVertex<VertexArgs{false, false, true}>},
    {"d3d_vertex_texture", 5, AddVertex<VertexArgs{false, true, false}>},
    {"d3d_vertex_texture_color", 7, AddVertex<VertexArgs{false, true, true}>},
    {"d3d_vertex_normal", 6, AddVertex<VertexArgs{true, false, false}>},
    {"d3d_vertex_normal_color", 8, AddVertex<VertexArgs{true, false, true}>},
    {"d3d_vertex_normal_texture", 8, AddVertex<VertexArgs{true, true, false}>},
    {"d3d_vertex_normal_texture_color", 10, AddVertex<VertexArgs{true, true, true}>},
    {"d3d_primitive_end", 0, End},
    {"d3d_draw_block", 9, DrawShape<Shape::kBlock>},
    {"d3d_draw_cylinder", 11, DrawShape<Shape::kCylinder>},
    {"d3d_draw_cone", 11, DrawShape<Shape::kCone>},
    {"d3d_draw_ellipsoid", 10, DrawShape<Shape::kEllipsoid>},
    {"d3d_draw_wall", 9, DrawShape<Shape::kWall>},
    {"d3d_draw_floor", 9, DrawShape<Shape::kFloor>},
};

}  // namespace

BuiltinFamily D3dPrimitiveFunctions() { return kFunctions; }

}  // namespace ludora
