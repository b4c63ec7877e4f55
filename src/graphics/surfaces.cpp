/*
 * Keeps render-target textures in a table whose index is the id callers hold. Creating fills a
 * slot, FindSurface turns an id into its record, and the target functions aim the device at one
 * surface or at the back buffer. The table and the current target live in the game's graphics
 * state, where a target of -1 means the back buffer.
 */
#include "graphics/surfaces.h"

#include "shell/context.h"

namespace ludora {

int CreateSurface(GameContext& game, int width, int height) {
  RenderDevice* device = DeviceOf(game);
  if (width < 1 || height < 1) return -1;
  const int texture = device->CreateRenderTarget(width, height);
  if (texture == kNoTexture) return -1;
  auto& surfaces = game.graphics->surfaces;
  const SurfaceRecord record{texture, width, height, true};
  // The lowest freed slot is reused first: with 0 and 2 alive and 1 freed, the next surface gets
  // id 1.
  for (size_t i = 0; i < surfaces.size(); ++i) {
    if (!surfaces[i].exists) {
      surfaces[i] = record;
      return static_cast<int>(i);
    }
  }
  surfaces.push_back(record);
  return static_cast<int>(surfaces.size() - 1);
}

SurfaceRecord* FindSurface(GameContext& game, int id) {
  auto& surfaces = game.graphics->surfaces;
  if (id < 0 || static_cast<size_t>(id) >= surfaces.size() || !surfaces[size_t(id)].exists) return nullptr;
  return &surfaces[size_t(id)];
}

void FreeSurface(GameContext& game, int id) {
  SurfaceRecord* surface = FindSurface(game, id);
  if (surface == nullptr) return;
  // Drawing leaves the surface before its texture goes, so the device is not left aimed at a freed
  // texture.
  if (game.graphics->target_surface == id) ResetSurfaceTarget(game);
  DeviceOf(game)->FreeTexture(surface->texture);
  *surface = SurfaceRecord{};
}

void FreeAllSurfaces(GameContext& game) {
  for (size_t i = 0; i < game.graphics->surfaces.size(); ++i) FreeSurface(game, static_cast<int>(i));
}

bool SetSurfaceTarget(GameContext& game, int id) {
  GraphicsState& g = *game.graphics;
  if (g.target_surface == id) return true;
  SurfaceRecord* surface = FindSurface(game, id);
  RenderDevice* device = DeviceOf(game);
  if (surface == nullptr) return false;
  // Once this has run, a refusal by the device below leaves the back buffer as target, matching
  // the recorded -1.
  if (g.target_surface >= 0) ResetSurfaceTarget(game);
  if (!device->SetTarget(surface->texture)) return false;
  g.target_surface = id;
  device->SetViewport(0, 0, surface->width, surface->height);
  device->SetProjection(0, 0, surface->width, surface->height, 0);
  return true;
}

void ResetSurfaceTarget(GameContext& game) {
  GraphicsState& g = *game.graphics;
  RenderDevice* device = DeviceOf(game);
  if (g.target_surface < 0) return;
  g.target_surface = -1;
  device->SetTarget(kNoTexture);
  device->SetViewport(0, 0, device->DrawingWidth(), device->DrawingHeight());
  device->SetProjection(0, 0, device->DrawingWidth(), device->DrawingHeight(), 0);
}

ImageSource SurfaceSource(const SurfaceRecord& surface) {
  return {surface.texture, surface.width, surface.height};
}

}  // namespace ludora
