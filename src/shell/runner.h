// One run of the runner process: platform and progress, the temporary
// directory, the game from start to end, and the exit status.
#pragma once

#include "shell/context.h"

namespace ludora {

inline constexpr int kExitGameEnded = 0;
inline constexpr int kExitStartFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFatalError = 3;  // the game ran and ended through a fatal error
inline constexpr int kExitOutputFailed = 4;  // the game ran, but --screenshot could not be written

// Sets up the platform from the launch options unless the context already
// has one (tests bring their own), then runs the game. The temporary
// directory is removed on every way out.
int RunLudora(GameContext& game);

}  // namespace ludora
