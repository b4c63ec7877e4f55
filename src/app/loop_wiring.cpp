// The step loop's connections: the shell runs the game through it, the
// command line chooses its clock (--fast: a clock that never waits) and
// its step limit (--steps), and game start seeds the random generator.
// Subsystems that the loop calls into bind their hooks here as they are
// built (world/room.h, LoopHooks).
#include <memory>

#include "app/wiring.h"
#include "platform/clock.h"
#include "shell/context.h"
#include "world/game_loop.h"
#include "world/room.h"

namespace ludora {

void WireGameLoop(GameContext& game) {
  game.runtime.hooks.run_game = [](GameContext& g) {
    LoopState& loop = LoopOf(g);
    const LaunchOptions& launch = g.runtime.launch;
    loop.step_limit = launch.steps;
    if (launch.fast && loop.clock == nullptr) {
      loop.own_clock = std::make_unique<ManualClock>();
      loop.clock = loop.own_clock.get();
    }
    RunGame(g);
  };
  LoopHooks& hooks = LoopOf(game).hooks;
  hooks.seed_random = SeedRandom;
  WireInput(game);
}

}  // namespace ludora
