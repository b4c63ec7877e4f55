/*
 * Connects one game's world to the shell and to the step loop by filling in their hooks. The
 * shell's run hook sets the step limit and the clock, then runs the game and stays with it through
 * debugger pauses until it stops. The loop's hooks are pointed at the input and saved-game
 * functions.
 */
#include "world/wiring.h"

#include <memory>

#include "platform/clock.h"
#include "platform/termination.h"
#include "shell/context.h"
#include "world/game_loop.h"
#include "world/input.h"
#include "world/room.h"
#include "world/saved_game.h"
#include "world/world.h"

namespace ludora {

void WireWorld(GameContext& game) {
  WorldOf(game);  // the world answers the language's questions
  game.runtime.hooks.run_game = [](GameContext& g) {
    LoopState& loop = LoopOf(g);
    const LaunchOptions& launch = g.runtime.launch;
    loop.step_limit = launch.steps;
    // A clock set earlier is kept. Otherwise own_clock owns the new one and clock only points to
    // it.
    if (launch.fast && loop.clock == nullptr) {
      loop.own_clock = std::make_unique<ManualClock>();
      loop.clock = loop.own_clock.get();
    }
    RunGame(g);
    // Paused by the debugger: it takes commands until the game runs on or
    // stops. Without anyone to resume it, a paused game ends.
    while (loop.running && loop.paused) {
      if (!loop.hooks.while_paused || TerminationRequested()) {
        StopGame(g);
        break;
      }
      loop.hooks.while_paused(g);
      // The debugger's command may have stopped the game or left it paused, so both flags are
      // checked again before running on.
      if (loop.running && !loop.paused) RunGame(g);
    }
  };
  LoopHooks& hooks = LoopOf(game).hooks;
  hooks.clear_input = ClearAllInput;
  hooks.window_inactive = [](GameContext& g) { return !InputOf(g).active; };
  hooks.keyboard_events = PerformKeyboardEvents;
  hooks.joystick_events = PerformJoystickEvents;
  hooks.mouse_events = PerformMouseEvents;
  hooks.end_step_input = EndStepInput;
  hooks.process_messages = [](GameContext& g) { ProcessMessages(g); };
  hooks.hold_escape = PressEscapeFromClose;
  hooks.save_game = [](GameContext& g, const std::string& file) { SaveGameToFile(g, file); };
  hooks.load_game = [](GameContext& g, const std::string& file) { LoadGameFromFile(g, file); };
  // The file name is read when the hook is called, not when it is set.
  hooks.load_saved_game = [](GameContext& g) { LoadGameFromFile(g, LoopOf(g).saved_game_to_load); };
}

}  // namespace ludora
