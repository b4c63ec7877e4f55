// Plugs sound into the runner's load sequence: "Preparing sounds" opens the
// sound card (or the null device), sets the global volume to 1 and prepares
// every preloaded sound; the end of the game closes it all.
#pragma once

namespace ludora {

class GameContext;

void InstallSoundHooks(GameContext& game);

// The preparation step itself; false when preparing failed.
bool PrepareSounds(GameContext& game);
void CloseSounds(GameContext& game);

}  // namespace ludora
