// What happens between reading a game and running it, and after it ends:
// the preparation steps with their progress and failure messages, the
// process priority, and the start of the whole sequence.
#pragma once

#include "shell/context.h"

namespace ludora {

// Priority level of the settings as a nice value (best effort).
void SetGamePriority(const GameContext& game);
// Lets the screen saver run, or keeps it off when the settings ask for that.
void ApplyScreenSaverSetting(GameContext& game);

// The steps in order; a failing step shows its message and stops.
bool PrepareGame(GameContext& game);
// Releases graphics and sound and removes the included files that ask for it.
void FinishGame(GameContext& game);

// Loads the game file of the launch options, prepares and runs the game.
// False after any start-up failure (its message already shown).
bool StartGame(GameContext& game);

}  // namespace ludora
