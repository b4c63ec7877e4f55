// Sound in the runner's load sequence: "Preparing sounds" opens the sound
// card (or the null device), sets the global volume to 1 and prepares every
// preloaded sound; the end of the game closes it all. Bound by WireSound
// (sound/wiring.h).
#pragma once

namespace ludora {

class GameContext;

// The preparation step itself; false when preparing failed.
bool PrepareSounds(GameContext& game);
void CloseSounds(GameContext& game);

}  // namespace ludora
