#include "particles/wiring.h"

#include "graphics/graphics_state.h"
#include "particles/particle_draw.h"
#include "particles/particle_effects.h"
#include "particles/particle_engine.h"
#include "particles/particle_state.h"
#include "shell/context.h"
#include "world/room.h"

namespace ludora {

// Types and systems outlive rooms (only the effects' own particles go when
// a room starts) but not a restart, whose game makes its own again.
void WireParticles(GameContext& game) {
  LoopHooks& hooks = LoopOf(game).hooks;
  hooks.update_particles = UpdateAllSystems;
  hooks.clear_effects = ClearEffects;
  hooks.clear_particles = [](GameContext& g) { ClearParticles(ParticlesOf(g)); };
  GraphicsState& g = GraphicsOf(game);
  g.particle_layers = AutoDrawLayers;
  g.draw_particle_system = DrawParticleSystemAt;
}

}  // namespace ludora
