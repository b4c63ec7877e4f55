/*
 * Takes a game from its file to its run and cleans up afterwards. StartGame loads the file,
 * PrepareGame exports the included files, walks the kSteps table and then brings up graphics and
 * input, and the run_game hook is called only when all of that succeeded. The first hook that
 * returns false ends the sequence. After a successful run the caller is expected to call
 * FinishGame; when preparation fails or throws, StartGame removes the included files itself.
 */
#include "shell/preparation.h"

#include <exception>

#include "platform/platform.h"
#include "platform/priority.h"
#include "shell/included_files.h"
#include "shell/loader.h"
#include "shell/progress.h"

namespace ludora {
namespace {

struct PreparationStep {
  int percent;
  const char* text;
  // A pointer to member lets the constant table name a hook slot, while the function itself comes
  // from the hooks of the game being prepared.
  ShellHooks::Step ShellHooks::*work;
  const char* failure;
};

// Steps after the included files, up to the graphics; each owner fills in
// its hook.
constexpr PreparationStep kSteps[] = {
    {55, "Preparing extension pacakges", &ShellHooks::prepare_extensions,
     "Failed to prepare extension packages."},
    {60, "Preparing constants", &ShellHooks::define_constants, "Failed to define the constants."},
    {61, "Preparing triggers", &ShellHooks::prepare_triggers, "Failed to prepare triggers."},
    {62, "Compiling scripts", &ShellHooks::compile_scripts, "Failed to compile the scripts."},
    {70, "Compiling time line actions", &ShellHooks::compile_timelines,
     "Failed to compile the actions in the time lines."},
    {72, "Compiling object actions", &ShellHooks::compile_objects,
     "Failed to compile the actions in the objects."},
    {80, "Preparing sounds", &ShellHooks::prepare_sounds, "Failed to prepare the sounds."},
};

// Calling an empty std::function throws, so the test for an unset hook has to come first.
bool RunHook(GameContext& game, const ShellHooks::Step& step) { return !step || step(game); }

void RunAction(GameContext& game, const ShellHooks::Action& action) {
  if (action) action(game);
}

// Graphics show their own message; the sound system opened before them is
// closed again.
bool StartGraphics(GameContext& game) {
  ReportProgress(game, 90, "Preparing graphics");
  if (RunHook(game, game.runtime.hooks.start_graphics)) return true;
  RunAction(game, game.runtime.hooks.close_sound);
  return false;
}

}  // namespace

void SetGamePriority(const GameContext& game) { ApplyProcessPriority(game.settings.Priority); }

void ApplyScreenSaverSetting(GameContext& game) {
  if (game.runtime.platform) game.runtime.platform->SetScreenSaverAllowed(!game.settings.NoScreenSaver);
}

bool PrepareGame(GameContext& game) {
  SetGamePriority(game);
  ApplyScreenSaverSetting(game);
  ReportProgress(game, 50, "Extracting included files");
  ExportAllIncludedFiles(game);
  for (const PreparationStep& step : kSteps) {
    ReportProgress(game, step.percent, step.text);
    // The hook is looked up only now, so an earlier step may still fill in the hook of a later
    // one.
    if (!RunHook(game, game.runtime.hooks.*step.work)) {
      ShowShellMessage(game, step.failure);
      return false;
    }
  }
  if (!StartGraphics(game)) return false;
  RunAction(game, game.runtime.hooks.attach_input);
  ReportProgress(game, 100, "Ready");
  if (game.runtime.progress) game.runtime.progress->CloseLoadForm();
  return true;
}

void FinishGame(GameContext& game) {
  RunAction(game, game.runtime.hooks.release_graphics);
  RunAction(game, game.runtime.hooks.close_sound);
  RemoveAllIncludedFiles(game);
}

bool StartGame(GameContext& game) {
  // A failed load returns before PrepareGame has exported included files, so it skips the removal
  // below.
  if (!LoadGame(game, game.runtime.launch.game_file)) return false;
  try {
    // A false result shows no further message here, because the failing step has shown its own; it
    // drops out of the try block to the same removal that follows an exception.
    if (PrepareGame(game)) {
      RunAction(game, game.runtime.hooks.run_game);
      return true;
    }
  } catch (const std::exception&) {
    ShowShellMessage(game, "Unexpected error occured when running the game.");
  }
  // Files exported before the failure would otherwise stay behind.
  RemoveAllIncludedFiles(game);
  return false;
}

}  // namespace ludora
