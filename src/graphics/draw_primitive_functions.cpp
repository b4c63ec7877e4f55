// Primitives that games build vertex by vertex.
#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/shapes.h"
#include "shell/context.h"

namespace ludora {
namespace {

// The least vertices each kind needs for one element.
size_t MinimumVertices(int kind) {
  // Kinds outside 1 to 6 would also get 3 here, but PrimitiveEnd turns them away before asking.
  switch (kind) {
    case 1: return 1;
    case 2: case 3: return 2;
    default: return 3;
  }
}

// Starting again discards the vertices of a primitive that was never ended. The kind is stored
// unchecked and tested only in PrimitiveEnd.
void Begin(BuiltinCall& c, int texture) {
  DrawState& d = c.game.graphics->draw;
  d.primitive_kind = ArgInt(c, 0);
  d.primitive_texture = texture;
  d.primitive.clear();
}

void PrimitiveBegin(BuiltinCall& c, RValue&) { Begin(c, kNoTexture); }
void PrimitiveBeginTexture(BuiltinCall& c, RValue&) { Begin(c, ArgInt(c, 1)); }

void Add(BuiltinCall& c, double x, double y, uint32_t color, double u, double v) {
  DrawState& d = c.game.graphics->draw;
  // Vertices past the limit are dropped silently and the primitive is still drawn from those that
  // fitted.
  if (d.primitive.size() < size_t(kMaxPrimitiveVertices)) d.primitive.push_back(MakeVertex(c.game, x, y, color, u, v));
}

// The colour is taken as each vertex is added, so changing the drawing colour or alpha between two
// calls gives them different colours.
void VertexPlain(BuiltinCall& c, RValue&) {
  Add(c, ArgReal(c, 0), ArgReal(c, 1), c.game.graphics->draw.DeviceColor(), 0, 0);
}
void VertexColor(BuiltinCall& c, RValue&) {
  Add(c, ArgReal(c, 0), ArgReal(c, 1), DeviceColor(ArgColor(c, 2), ArgAlpha(c, 3)), 0, 0);
}
void VertexTexture(BuiltinCall& c, RValue&) {
  Add(c, ArgReal(c, 0), ArgReal(c, 1), c.game.graphics->draw.DeviceColor(), ArgReal(c, 2), ArgReal(c, 3));
}
void VertexTextureColor(BuiltinCall& c, RValue&) {
  Add(c, ArgReal(c, 0), ArgReal(c, 1), DeviceColor(ArgColor(c, 4), ArgAlpha(c, 5)), ArgReal(c, 2), ArgReal(c, 3));
}

// Draws and forgets. Too few vertices for one element draw nothing; list
// kinds drop an incomplete last element.
void PrimitiveEnd(BuiltinCall& c, RValue&) {
  DrawState& d = c.game.graphics->draw;
  const int kind = d.primitive_kind;
  std::vector<Vertex> vertices = std::move(d.primitive);
  // A moved-from vector has unspecified contents, and clearing makes it surely empty. A second end
  // without a begin then finds 0 vertices and draws nothing.
  d.primitive.clear();
  if (kind < 1 || kind > 6 || vertices.size() < MinimumVertices(kind)) return;
  // Integer division rounds down to whole elements: 7 vertices of kind 2 keep 6, and 8 vertices of
  // kind 4 keep 6. Strips and fans have no incomplete tail to cut.
  if (kind == 2) vertices.resize(vertices.size() / 2 * 2);
  if (kind == 4) vertices.resize(vertices.size() / 3 * 3);
  DrawVertices(c.game, static_cast<PrimitiveKind>(kind), vertices, d.primitive_texture, false);
}

constexpr BuiltinFunction kFunctions[] = {
    {"draw_primitive_begin", 1, PrimitiveBegin},
    {"draw_primitive_begin_texture", 2, PrimitiveBeginTexture},
    {"draw_vertex", 2, VertexPlain},
    {"draw_vertex_color", 4, VertexColor},
    {"draw_vertex_texture", 4, VertexTexture},
    {"draw_vertex_texture_color", 6, VertexTextureColor},
    {"draw_primitive_end", 0, PrimitiveEnd},
};

}  // namespace

BuiltinFamily DrawPrimitiveFunctions() { return kFunctions; }

}  // namespace ludora
