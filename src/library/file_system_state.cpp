/*
 * Looks up a game's file state and sets secure mode from the registry it holds.
 */
#include "library/file_system_state.h"

#include <memory>

#include "shell/context.h"

namespace ludora {

FileSystemState& FilesOf(GameContext& game) {
  return *game.files;
}

void DecideSecureMode(GameContext& game) { game.runtime.secure_mode = SecureModePreference(FilesOf(game).registry); }

}  // namespace ludora
