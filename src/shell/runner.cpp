/*
 * Carries one run from launch options to exit status. It lends the context a platform and a
 * progress receiver where none is set, makes the temporary directory, starts the game and then
 * clears up. Both objects belong to locals here, so the context must not keep their pointers past
 * the return.
 */
#include "shell/runner.h"

#include <filesystem>
#include <memory>

#include "platform/platform.h"
#include "platform/termination.h"
#include "shell/preparation.h"
#include "shell/progress.h"
#include "shell/temp_directory.h"

namespace ludora {
namespace {

std::string DirectoryOf(const std::string& file) {
  std::string dir = std::filesystem::path(file).parent_path().string();
  return dir.empty() ? "." : dir;
}

}  // namespace

int RunLudora(GameContext& game) {
  std::unique_ptr<Platform> platform;
  if (!game.runtime.platform) {
    platform = SelectPlatform(game.runtime.launch.headless);
    game.runtime.platform = platform.get();
  }
  if (game.runtime.platform->IsHeadless()) CatchTermination();
  std::unique_ptr<LoadProgress> progress;
  if (!game.runtime.progress) {
    if (game.runtime.launch.verbose) {
      progress = std::make_unique<VerboseProgress>();
    } else {
      progress = std::make_unique<SilentProgress>();
    }
    game.runtime.progress = progress.get();
  }
  InitTempDirectory(game, DirectoryOf(game.runtime.launch.game_file));
  bool ran = StartGame(game);
  if (ran) FinishGame(game);
  RemoveTempDirectory(game.shell);
  // Only what was lent above is taken back; a platform or progress the caller brought stays in the
  // context.
  if (platform) game.runtime.platform = nullptr;
  if (progress) game.runtime.progress = nullptr;
  // A failed start outranks a fatal error, which outranks an unwritten output.
  if (!ran) return kExitStartFailed;
  if (game.runtime.ended_by_fatal_error) return kExitFatalError;
  return game.runtime.output_failed ? kExitOutputFailed : kExitGameEnded;
}

}  // namespace ludora
