// 3D mode, its render states, the drawing depth, projections and lights.
#include <cmath>

#include "base/geometry.h"
#include "graphics/d3d_projection.h"
#include "graphics/d3d_state.h"
#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "shell/context.h"

namespace ludora {
namespace {

void Start(BuiltinCall& c, RValue& r) { r = SetMode3d(c.game, true) ? 1.0 : 0.0; }
void End(BuiltinCall& c, RValue& r) { r = SetMode3d(c.game, false) ? 1.0 : 0.0; }

// Stores one render state and pushes them all.
template <bool RenderStates3d::*Field>
void SetFlag(BuiltinCall& c, RValue&) {
  // Stored before the push, because PushStates3d receives only the game and has to find the value
  // there.
  D3dOf(c.game).states.*Field = ArgBool(c, 0);
  PushStates3d(c.game);
}

// All four values are in place before the single push, so the device does not get a new colour
// with old distances. Switching fog off overwrites the colour and distances too.
void SetFog(BuiltinCall& c, RValue&) {
  RenderStates3d& s = D3dOf(c.game).states;
  s.fog = ArgBool(c, 0);
  s.fog_color = ArgColor(c, 1);
  s.fog_start = static_cast<float>(ArgReal(c, 2));
  s.fog_end = static_cast<float>(ArgReal(c, 3));
  PushStates3d(c.game);
}

void SetDepth(BuiltinCall& c, RValue&) { SetDrawingDepth(c.game, ArgReal(c, 0)); }

// Three consecutive arguments, so a projection call takes the eye from 0 to 2, the target from 3
// to 5 and up from 6 to 8.
Vec3 ArgVec(const BuiltinCall& c, int first) { return {ArgReal(c, first), ArgReal(c, first + 1), ArgReal(c, first + 2)}; }

// The matrix goes straight to the device and is not kept in the 3D state here. The device must
// already exist.
void SetView(GameContext& game, const Matrix4& view) { DeviceOf(game)->SetTransform3d(Transform3d::kView, view); }

// Replaces the view alone; the projection matrix set earlier stays in force.
void Projection(BuiltinCall& c, RValue&) { SetView(c.game, MatrixLookAtLH(ArgVec(c, 0), ArgVec(c, 3), ArgVec(c, 6))); }

void ProjectionExt(BuiltinCall& c, RValue&) {
  SetView(c.game, MatrixLookAtLH(ArgVec(c, 0), ArgVec(c, 3), ArgVec(c, 6)));
  // Argument 9 is the vertical angle in degrees, followed by the aspect and the near and far
  // distances.
  DeviceOf(c.game)->SetTransform3d(
      Transform3d::kProjection, MatrixPerspectiveFovLH(Radians(ArgReal(c, 9)), ArgReal(c, 10), ArgReal(c, 11), ArgReal(c, 12)));
}

void SetViewProjection(GameContext& game, const ViewProjection& vp) {
  SetView(game, vp.view);
  DeviceOf(game)->SetTransform3d(Transform3d::kProjection, vp.projection);
}

// Outside 3D mode the 2D drawing's own projection follows too.
void ProjectionOrtho(BuiltinCall& c, RValue&) {
  const double x = ArgReal(c, 0), y = ArgReal(c, 1), w = ArgReal(c, 2), h = ArgReal(c, 3), angle = ArgReal(c, 4);
  if (!D3dOf(c.game).mode) DeviceOf(c.game)->SetProjection(x, y, w, h, angle);
  // Done in both modes; the mode decides only whether the 2D projection is set as well.
  SetViewProjection(c.game, OrthoRoomProjection(x, y, w, h, angle));
}

// Takes the same place, size and angle as the orthographic call, but leaves the 2D projection
// alone even outside 3D mode.
void ProjectionPerspective(BuiltinCall& c, RValue&) {
  SetViewProjection(c.game,
                    PerspectiveRoomProjection(ArgReal(c, 0), ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgReal(c, 4)));
}

// Light numbers past the device's eight are ignored.
Light3d* ArgLight(BuiltinCall& c) {
  const int index = ArgInt(c, 0);
  // Negative numbers are refused as well, before the cast to size_t would turn them into huge
  // indices. Null tells the caller to change nothing.
  if (index < 0 || index >= kMaxLights) return nullptr;
  return &D3dOf(c.game).lights[size_t(index)];
}

// Red is the low byte: 0x0000FF gives red 1, green 0 and blue 0.
void SetLightColor(Light3d& light, uint32_t bgr) {
  light.red = float(bgr & 0xFF) / 255.f;
  light.green = float((bgr >> 8) & 0xFF) / 255.f;
  light.blue = float((bgr >> 16) & 0xFF) / 255.f;
}

// Reads the light number from argument 0 again, so call it only after ArgLight has accepted that
// number.
void PushLight(BuiltinCall& c, const Light3d& light) { DeviceOf(c.game)->SetLight(ArgInt(c, 0), light); }

// x, y and z hold a direction here and a position in LightPoint; the point flag tells which. The
// enabled flag is left alone, so redefining a lit light keeps it lit.
void LightDirection(BuiltinCall& c, RValue&) {
  Light3d* light = ArgLight(c);
  if (light == nullptr) return;
  light->point = false;
  light->x = float(ArgReal(c, 1)), light->y = float(ArgReal(c, 2)), light->z = float(ArgReal(c, 3));
  // Clears the range an earlier point light of this number may have left.
  light->range = 0;
  SetLightColor(*light, ArgColor(c, 4));
  PushLight(c, *light);
}

void LightPoint(BuiltinCall& c, RValue&) {
  Light3d* light = ArgLight(c);
  if (light == nullptr) return;
  light->point = true;
  light->x = float(ArgReal(c, 1)), light->y = float(ArgReal(c, 2)), light->z = float(ArgReal(c, 3));
  light->range = float(ArgReal(c, 4));
  SetLightColor(*light, ArgColor(c, 5));
  PushLight(c, *light);
}

void LightEnable(BuiltinCall& c, RValue&) {
  Light3d* light = ArgLight(c);
  if (light == nullptr) return;
  // Only the switch changes, but the whole light is pushed, with whatever definition is stored for
  // it.
  light->enabled = ArgBool(c, 1);
  PushLight(c, *light);
}

// The number in each row is the argument count, one more than the highest index its handler reads.
// A handler that reads further needs a larger count.
constexpr BuiltinFunction kFunctions[] = {
    {"d3d_start", 0, Start},
    {"d3d_end", 0, End},
    {"d3d_set_perspective", 1, SetFlag<&RenderStates3d::perspective>},
    {"d3d_set_hidden", 1, SetFlag<&RenderStates3d::hidden>},
    {"d3d_set_lighting", 1, SetFlag<&RenderStates3d::lighting>},
    {"d3d_set_shading", 1, SetFlag<&RenderStates3d::smooth>},
    {"d3d_set_fog", 4, SetFog},
    {"d3d_set_culling", 1, SetFlag<&RenderStates3d::culling>},
    {"d3d_set_depth", 1, SetDepth},
    {"d3d_set_projection", 9, Projection},
    {"d3d_set_projection_ext", 13, ProjectionExt},
    {"d3d_set_projection_ortho", 5, ProjectionOrtho},
    {"d3d_set_projection_perspective", 5, ProjectionPerspective},
    {"d3d_light_define_direction", 5, LightDirection},
    {"d3d_light_define_point", 6, LightPoint},
    {"d3d_light_enable", 2, LightEnable},
};

}  // namespace

BuiltinFamily D3dModeFunctions() { return kFunctions; }

}  // namespace ludora
