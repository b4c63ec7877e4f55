// Surfaces: render-target textures that games draw into and then draw like
// images. At most one is the current target; resetting goes back to the
// back buffer with the viewport and projection of the drawing size.
#pragma once

#include "graphics/graphics_state.h"
#include "graphics/images.h"

namespace ludora {

class GameContext;

// The surface id, or -1 when the size is below 1 or the device refuses.
int CreateSurface(GameContext& game, int width, int height);
SurfaceRecord* FindSurface(GameContext& game, int id);
void FreeSurface(GameContext& game, int id);
void FreeAllSurfaces(GameContext& game);
bool SetSurfaceTarget(GameContext& game, int id);
void ResetSurfaceTarget(GameContext& game);
ImageSource SurfaceSource(const SurfaceRecord& surface);

}  // namespace ludora
