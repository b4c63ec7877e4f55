// Plugs sound into one game: "Preparing sounds" in the shell's load
// sequence opens the sound card (or the null device) and prepares the
// preloaded sounds; the end of the game closes it all (sound/sound_hooks.h).
#pragma once

namespace ludora {

class GameContext;

void WireSound(GameContext& game);

}  // namespace ludora
