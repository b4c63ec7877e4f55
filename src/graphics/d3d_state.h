// The 3D state of a game: the mode, the render states as the game set them
// (pushed to the device whole), the world transform and its stack, the
// primitive being built, and the model table.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "graphics/d3d_matrix.h"
#include "graphics/d3d_model.h"
#include "graphics/d3d_shapes.h"
#include "graphics/d3d_types.h"

namespace ludora {

class GameContext;
class RenderDevice;

inline constexpr size_t kMaxTransformStack = 1001;
inline constexpr double kMaxDrawingDepth = 16000;

struct D3dState {
  bool mode = false;
  RenderStates3d states;
  Matrix4 world;
  std::vector<Matrix4> stack;  // the top is the last
  PrimitiveBuilder primitive;
  std::vector<std::optional<Model3d>> models;  // empty slots allowed
  std::array<Light3d, kMaxLights> lights{};
};

D3dState& D3dOf(GameContext& game);

// Switches 3D mode: the render states follow, the device is reset (every
// surface is lost). False, after the message, when the device refuses.
bool SetMode3d(GameContext& game, bool on);
// The drawing depth of 2D drawing: clamped in 3D mode, always 0 outside.
void SetDrawingDepth(GameContext& game, double depth);
// Sends the render states to the device.
void PushStates3d(GameContext& game);
// The world transform to the device.
void SetWorld(GameContext& game, const Matrix4& world);

// Ends the primitive being built: draws it when its kind is 1..6 (texture
// as begun; one that does not exist draws untextured).
void DrawPrimitive3d(GameContext& game);

// Draws shapes through the primitive builder, with texture repeat on.
// Vertices can be moved by an offset, and tinted ones take the drawing
// colour (models drawn without a mesh).
class ImmediateOutput final : public PrimitiveOutput {
 public:
  ImmediateOutput(GameContext& game, int texture, Vec3 offset = {}) : game_(game), texture_(texture), offset_(offset) {}
  void Begin(int kind) override;
  void Add(const Vertex3d& v) override;
  void End() override;
  void ShapeBegin() override;
  void ShapeEnd() override;

 private:
  GameContext& game_;
  int texture_;
  Vec3 offset_;
  bool saved_repeat_ = false;
};

// A vertex of the game's current drawing colour and alpha.
Vertex3d DrawingColorVertex(GameContext& game);

// Draws a model at an offset with a texture, building its mesh first when
// its records changed; frees a model's mesh.
void DrawModel(GameContext& game, Model3d& model, float x, float y, float z, int texture);
void ReleaseModelMesh(GameContext& game, Model3d& model);

}  // namespace ludora
