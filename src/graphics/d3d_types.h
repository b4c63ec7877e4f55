// What the render device takes for 3D drawing: vertices with normals, the
// render states of 3D mode, lights, and the parts of a stored mesh.
#pragma once

#include <cstdint>

namespace ludora {

struct Vertex3d {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  uint32_t color = 0xFF000000u;  // bytes in memory: red, green, blue, alpha
  float u = 0, v = 0;
  // 1: the colour comes from the draw call (model vertices recorded
  // without one take the drawing colour of the moment they are drawn).
  float tint = 0;
};

struct RenderStates3d {
  bool hidden = true;       // depth test (and no depth for transparent texels); 3D mode only
  bool perspective = true;  // the view projection of rooms; 3D mode only
  bool lighting = false;
  bool smooth = true;       // Gouraud, or the first vertex's colour per element
  bool fog = false;
  uint32_t fog_color = 0;   // 0xBBGGRR
  float fog_start = 0, fog_end = 1;
  bool culling = false;     // elements counter-clockwise on the screen are not drawn
  bool operator==(const RenderStates3d&) const = default;
};

inline constexpr int kMaxLights = 8;

struct Light3d {
  bool enabled = false;
  bool point = false;
  float x = 0, y = 0, z = 0;  // the direction, or the position of a point light
  float range = 0;
  float red = 0, green = 0, blue = 0;
};

enum class Transform3d { kWorld, kView, kProjection };

// A run of a mesh's vertices drawn as one primitive kind. Shapes force
// texture repeat; primitives follow the device's setting.
struct MeshPart {
  int kind = 4;  // a PrimitiveKind
  uint32_t first = 0, count = 0;
  bool repeat = false;
};

inline constexpr int kNoMesh = -1;

}  // namespace ludora
