/*
 * Connects a game's 3D state with its render device: mode and transform changes are stored in the
 * state and passed on to the device. Shapes and single vertices collect in the one primitive
 * builder, which DrawPrimitive3d sends to the device. Models go as a mesh built at the first draw
 * after a change, or through ImmediateOutput and the same builder when the mesh would be too
 * large.
 */
#include "graphics/d3d_state.h"

#include <algorithm>

#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "script/messages.h"
#include "shell/context.h"

namespace ludora {

D3dState& D3dOf(GameContext& game) { return game.graphics->d3d; }

void PushStates3d(GameContext& game) { DeviceOf(game)->SetStates3d(D3dOf(game).states); }

void SetWorld(GameContext& game, const Matrix4& world) {
  D3dOf(game).world = world;
  DeviceOf(game)->SetTransform3d(Transform3d::kWorld, world);
}

bool SetMode3d(GameContext& game, bool on) {
  D3dState& d = D3dOf(game);
  // Asking for the mode already in force succeeds at once and spares the device reset.
  if (d.mode == on) return true;
  d.mode = on;
  d.states.perspective = on;
  d.states.hidden = on;
  if (!on) game.graphics->draw.depth = 0;
  RenderDevice* device = DeviceOf(game);
  device->Flush();
  PushStates3d(game);
  bool ok = device->SetMode3d(on);
  ResetDevice(game);
  // After a refusal the mode flag, depth and device go back to 2D with a second reset, and the
  // caller still gets false.
  if (!ok) {
    ShowShellMessage(game, msg::Text(msg::kFailedToUse3dMode));
    d.mode = false;
    game.graphics->draw.depth = 0;
    device->SetMode3d(false);
    ResetDevice(game);
  }
  return ok;
}

void SetDrawingDepth(GameContext& game, double depth) {
  const bool mode = D3dOf(game).mode;
  game.graphics->draw.depth = mode ? std::clamp(depth, -kMaxDrawingDepth, kMaxDrawingDepth) : 0.0;
}

Vertex3d DrawingColorVertex(GameContext& game) {
  Vertex3d v;
  v.color = game.graphics->draw.DeviceColor();
  return v;
}

void DrawPrimitive3d(GameContext& game) {
  const PrimitiveBuilder& p = D3dOf(game).primitive;
  // The range check comes before the cast to PrimitiveKind. The vertices are not cleared here,
  // which is what lets a second end draw them again.
  if (p.kind < 1 || p.kind > 6 || p.vertices.empty()) return;
  DeviceOf(game)->Draw3d(static_cast<PrimitiveKind>(p.kind), p.vertices.data(), p.vertices.size(), p.texture);
}

void ImmediateOutput::Begin(int kind) { D3dOf(game_).primitive.Begin(kind, texture_); }
void ImmediateOutput::Add(const Vertex3d& v) {
  Vertex3d moved = v;
  moved.x += float(offset_.x), moved.y += float(offset_.y), moved.z += float(offset_.z);
  // A non-zero tint marks a vertex that takes the colour of the draw; one with tint 0 keeps the
  // colour it came with.
  if (moved.tint != 0) {
    moved.color = game_.graphics->draw.DeviceColor();
    moved.tint = 0;
  }
  D3dOf(game_).primitive.Add(moved);
}
void ImmediateOutput::End() { DrawPrimitive3d(game_); }

void ImmediateOutput::ShapeBegin() {
  GraphicsState& g = *game_.graphics;
  // There is room for one saved setting, so shapes on the same output must not nest: an inner
  // begin would overwrite the game's own value.
  saved_repeat_ = g.texture_repeat;
  g.texture_repeat = true;
  DeviceOf(game_)->SetTextureRepeat(true);
}

void ImmediateOutput::ShapeEnd() {
  GraphicsState& g = *game_.graphics;
  g.texture_repeat = saved_repeat_;
  DeviceOf(game_)->SetTextureRepeat(saved_repeat_);
}

void DrawModel(GameContext& game, Model3d& model, float x, float y, float z, int texture) {
  RenderDevice* device = DeviceOf(game);
  if (!model.mesh_built) {
    ReleaseModelMesh(game, model);
    const MeshData data = BuildMesh(model.records);
    if (data.complete) model.mesh = device->CreateMesh(data.vertices, data.parts);
    // Set even when the mesh was too large, so that later draws go straight to the replay instead
    // of trying the build each time.
    model.mesh_built = true;
    model.replayed = !data.complete;
  }
  if (model.replayed) {
    ImmediateOutput out(game, texture, {x, y, z});
    ReplayModel(model.records, out);
    return;
  }
  device->DrawMesh(model.mesh, x, y, z, texture, game.graphics->draw.DeviceColor());
}

// Can be called repeatedly, as the id is reset once freed. `replayed` may stay as it was, because
// clearing `mesh_built` makes DrawModel decide it anew.
void ReleaseModelMesh(GameContext& game, Model3d& model) {
  if (model.mesh != kNoMesh) DeviceOf(game)->FreeMesh(model.mesh);
  model.mesh = kNoMesh;
  model.mesh_built = false;
}

}  // namespace ludora
