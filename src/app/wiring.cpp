/*
 * Ties the subsystems of one game together through function hooks kept in its context. WireGame
 * fills the load hooks in game.runtime.hooks and the step loop's hooks in LoopOf(game).hooks, and
 * lets each subsystem bind its own; the hooks bound here run later, when the loader or the loop
 * calls them. BuiltinFamilies and BuiltinVariableOwners take no game: they return lists shared by
 * the whole process. SeedRandom serves two hooks, one during loading and one for the loop.
 */
#include "app/wiring.h"

#include <cstdint>

#include "debugger/wiring.h"
#include "dialogs/families.h"
#include "dialogs/wiring.h"
#include "graphics/families.h"
#include "graphics/wiring.h"
#include "library/extensions.h"
#include "library/families.h"
#include "library/random.h"
#include "library/wiring.h"
#include "multiplayer/families.h"
#include "multiplayer/wiring.h"
#include "particles/families.h"
#include "particles/wiring.h"
#include "resources/families.h"
#include "resources/timeline.h"
#include "resources/triggers.h"
#include "script/functions.h"
#include "script/load_steps.h"
#include "script/runtime.h"
#include "script/variables_builtin.h"
#include "shell/context.h"
#include "sound/families.h"
#include "sound/sound_hooks.h"
#include "sound/wiring.h"
#include "world/actions.h"
#include "world/families.h"
#include "world/room.h"
#include "world/wiring.h"

namespace ludora {
namespace {

// Time-line moments are actions like an object's events: the world's
// action compiler checks them at load, reporting failures. The step loop
// that runs time lines compiles them again where it keeps them.
bool PrepareTimeLineActions(GameContext& game) {
  return PrepareTimeLines(game, [](GameContext& g, CEvent& event) {
    // Only there to receive the output: it goes out of scope at the return, and just success or
    // failure reaches PrepareTimeLines.
    ActionListPtr compiled;
    return CompileActions(g, event.actions, compiled);
  });
}

}  // namespace

void SeedRandom(GameContext& game) {
  const auto& seed = game.runtime.launch.seed;
  // Tests whether a seed was given, not its value, so a seed of 0 is used like any other and does
  // not fall through to RandomizeSeed.
  if (seed) {
    // The generator takes 32 bits. For an integer seed the cast keeps the value modulo 2^32, so -1
    // becomes 4294967295.
    SetRandomSeed(game, static_cast<uint32_t>(*seed));
  } else {
    RandomizeSeed(game);
  }
}

// A function's index is its position in this concatenation; the indices are
// internal and never stored, so the order only has to be fixed.
std::span<const BuiltinFamily> BuiltinFamilies() {
  // Built once, on the first call, and then shared by every game in the process. A new family must
  // be added here for its functions to get an index; put in the middle, it moves the indices of
  // the functions after it.
  static const BuiltinFamily families[] = {
      // math
      MathConversionFunctions(),
      MathNumberFunctions(),
      RandomFunctions(),
      StringFunctions(),
      MathPointFunctions(),
      // misc
      DebugMessageFunctions(),
      DateFunctions(),
      DllFunctions(),
      CodeFunctions(),
      VariableFunctions(),
      // files
      FileBinaryFunctions(),
      FileTextFunctions(),
      FileSingleTextFunctions(),
      FileSystemFunctions(),
      FilenameFunctions(),
      IncludedFileFunctions(),
      ProgramFunctions(),
      RegistryFunctions(),
      IniFunctions(),
      // data structures
      DsGeneralFunctions(),
      DsStackFunctions(),
      DsQueueFunctions(),
      DsListFunctions(),
      DsMapFunctions(),
      DsPriorityFunctions(),
      DsGridFunctions(),
      DsGridRegionFunctions(),
      // sound
      SoundFunctions(),
      SoundEffectFunctions(),
      Sound3DFunctions(),
      CdFunctions(),
      SoundResourceFunctions(),
      ActionSoundFunctions(),
      // resources
      PathFunctions(),
      SpriteFunctions(),
      BackgroundFunctions(),
      FontFunctions(),
      ScriptFunctions(),
      // particles
      ParticleTypeFunctions(),
      ParticleSystemFunctions(),
      ParticleElementFunctions(),
      EffectFunctions(),
      ActionParticleFunctions(),
      // world
      EventFunctions(),
      InstanceLifeFunctions(),
      InstanceQueryFunctions(),
      InstanceActivationFunctions(),
      RoomFunctions(),
      ObjectFunctions(),
      TimeLineFunctions(),
      RoomResourceFunctions(),
      MotionFunctions(),
      CollisionFunctions(),
      SaveFunctions(),
      MotionPlanningFunctions(),
      InputFunctions(),
      JoystickFunctions(),
      ActionMotionFunctions(),
      ActionInstanceFunctions(),
      ActionControlFunctions(),
      ActionRoomFunctions(),
      ActionScoreFunctions(),
      ActionSaveFunctions(),
      // graphics
      WindowFunctions(),
      DisplayFunctions(),
      TileFunctions(),
      DrawColorFunctions(),
      DrawShapeFunctions(),
      DrawPrimitiveFunctions(),
      DrawSpriteFunctions(),
      DrawBackgroundFunctions(),
      DrawTextFunctions(),
      TextureFunctions(),
      SurfaceFunctions(),
      ScreenFunctions(),
      ResourceImageFunctions(),
      ActionDrawFunctions(),
      ActionWindowFunctions(),
      MotionGridDrawFunctions(),
      TransitionFunctions(),
      D3dModeFunctions(),
      D3dTransformFunctions(),
      D3dPrimitiveFunctions(),
      D3dModelFunctions(),
      // multiplayer
      MultiplayerSessionFunctions(),
      MultiplayerMessageFunctions(),
      // dialogs
      MessageFunctions(),
      HighscoreFunctions(),
      SplashFunctions(),
      InfoFunctions(),
      ActionDialogFunctions(),
  };
  // The span only points at the array. It stays valid after the return because the array is
  // static; with an ordinary local it would dangle.
  return families;
}

std::span<const BuiltinVariableTable> BuiltinVariableOwners() {
  // Static for the same reason as the families: the returned span refers to this array and does
  // not own it.
  static const BuiltinVariableTable owners[] = {
      ScriptVariables(),
      LibraryVariables(),
      WorldVariables(),
      InstanceVariables(),
      RoomVariables(),
      CaptionVariables(),
      TransitionVariables(),
      InputVariables(),
  };
  return owners;
}

void WireGame(GameContext& game) {
  // Comes before the assignments below, so where both set the same hook, the later one here wins.
  WireWorld(game);
  ShellHooks& hooks = game.runtime.hooks;
  // These lines only store functions. Their order here does not decide the order of the load
  // steps; that is up to the code that calls the hooks.
  hooks.resolve_actions = ResolveActionsStep;
  hooks.define_constants = [](GameContext& g) {
    // Must come before DefineConstantsStep, or constants that draw random numbers would not follow
    // the seed from the command line.
    SeedRandom(g);  // constant values may already draw random numbers
    return DefineConstantsStep(g);
  };
  hooks.prepare_triggers = CompileAllTriggers;
  hooks.compile_scripts = CompileScriptsStep;
  hooks.compile_objects = CompileObjectActionsStep;
  hooks.compile_timelines = PrepareTimeLineActions;
  // A reference, so the assignments reach the loop state inside the game; a copy would lose them
  // at the end of this function.
  LoopHooks& loop = LoopOf(game).hooks;
  // Seeds a second time, when the loop calls the hook. With a seed given, this puts the generator
  // back at the same start, so random numbers drawn by constants do not shift the ones the game
  // draws afterwards.
  loop.seed_random = SeedRandom;
  WireLibrary(game);
  loop.init_extensions = InitializeExtensionPackages;
  // Wrapped in a lambda that returns nothing, so anything FinalizeExtensionPackages may return is
  // dropped here.
  loop.final_extensions = [](GameContext& g) { FinalizeExtensionPackages(g); };
  WireSound(game);
  // The loop's hooks sit above the sound folder, so they are bound here.
  loop.play_video_sound = PlayVideoSound;
  loop.stop_video_sound = StopVideoSound;
  WireGraphics(game);
  WireParticles(game);
  // Sets attach_input to a source without replay or recording. PrepareInputOptions replaces that
  // hook, so it has to be called after WireGame, as main does; the other way round, --replay and
  // --record would have no effect.
  WireInput(game);
  WireMultiplayer(game);
  WireDialogs(game);
  WireDebugger(game);
}

}  // namespace ludora
