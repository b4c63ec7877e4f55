// Plugs the particle subsystem into the game: the step's particle update,
// the clearing of the effects when a room starts, and room drawing's
// particle layers.
#pragma once

namespace ludora {

class GameContext;

void WireParticles(GameContext& game);

}  // namespace ludora
