// Sound in the runner's load sequence: "Preparing sounds" opens the sound
// card (or the null device), sets the global volume to 1 and prepares every
// preloaded sound; the end of the game closes it all. Bound by WireSound
// (sound/wiring.h).
#pragma once

#include <string>

namespace ludora {

class GameContext;

// The preparation step itself; false when preparing failed.
bool PrepareSounds(GameContext& game);
void CloseSounds(GameContext& game);
// A splash video's sound track on a path of its own, one at a time; nothing
// plays when the file has no sound or no output is open.
void PlayVideoSound(GameContext& game, const std::string& file);
void StopVideoSound(GameContext& game);

}  // namespace ludora
