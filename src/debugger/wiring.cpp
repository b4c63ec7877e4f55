/*
 * Connects the debugger to the game loop and the shell. WireDebugger wraps the run_game hook it
 * finds, so that hook must be set beforehand. When the wrapped run starts and debugging is wanted,
 * the state is enabled, the loop hooks are bound and a view is made before the game itself runs.
 */
#include "debugger/wiring.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "debugger/debug_script.h"
#include "debugger/debug_window.h"
#include "debugger/debugger.h"
#include "debugger/debugger_state.h"
#include "library/library_state.h"
#include "shell/context.h"
#include "world/room.h"

namespace ludora {
namespace {

bool WantsDebugger(const GameContext& game) {
  const LaunchOptions& launch = game.runtime.launch;
  return game.header.debug_mode || launch.debug || !launch.debug_script.empty();
}

std::unique_ptr<DebugView> MakeView(GameContext& game) {
  const std::string& script = game.runtime.launch.debug_script;
  if (script.empty()) return MakeWindowDebugView(game);
  std::vector<std::string> commands;
  if (!ReadDebugScript(script, commands)) {
    // Without a view the game still runs, and the paused hook lifts a pause at once.
    ShowShellMessage(game, "Cannot read the debugger's commands from " + script + ".");
    return nullptr;
  }
  return std::make_unique<ScriptedDebugView>(std::move(commands), std::cout);
}

int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Only a game in debug mode pays for timing its events.
void BindDebugHooks(GameContext& game) {
  LoopHooks& hooks = LoopOf(game).hooks;
  hooks.event_timed = [](GameContext& g, const EventContext& e, int64_t nanos) {
    DebuggerOf(g).timings.Add(e.object_index, e.event_type, e.event_number, nanos, SteadyNanos());
  };
  hooks.while_paused = [](GameContext& g) {
    DebuggerState& d = DebuggerOf(g);
    if (d.view) d.view->WhilePaused(g);
    else LoopOf(g).paused = false;  // nothing is left that could resume it
  };
  game.library->debug_message = DebugMessage;
}

}  // namespace

void WireDebugger(GameContext& game) {
  LoopOf(game).hooks.refresh_debugger = DebugRefresh;
  ShellHooks& shell = game.runtime.hooks;
  // The earlier hook is copied into the lambda, since the assignment replaces it.
  shell.run_game = [run = shell.run_game](GameContext& g) {
    if (WantsDebugger(g)) {
      EnableDebugger(g);
      BindDebugHooks(g);
      DebuggerState& d = DebuggerOf(g);
      if (!d.view) d.view = MakeView(g);  // tests bring their own
    }
    if (run) run(g);
    // The view ends with the run while the rest of the state stays. Exists is asked because a game
    // run without the debugger may have no state.
    if (g.debugger.Exists()) DebuggerOf(g).view = nullptr;
  };
}

}  // namespace ludora
