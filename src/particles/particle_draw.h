// Drawing particle systems: each particle as its type's sprite or built-in
// shape, scaled, turned and coloured, sent to the device in runs of one
// texture and blend state, and the systems that room drawing merges by
// depth.
#pragma once

#include <vector>

#include "graphics/graphics_state.h"
#include "particles/particle_state.h"

namespace ludora {

// Draws the system now, with the current projection (texture
// interpolation on while drawing). Nothing without a device.
void DrawParticleSystem(GameContext& game, const ParticleSystem& system);
// The existing systems that draw automatically, in index order.
std::vector<ParticleLayer> AutoDrawLayers(GameContext& game);
// Room drawing's entry: the system with that index, when it exists.
void DrawParticleSystemAt(GameContext& game, int system);

}  // namespace ludora
