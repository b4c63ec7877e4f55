// A game whose graphics run on SDL's offscreen driver with a 640 × 480
// drawing, for the benchmarks that draw; released when it goes.
#pragma once

#include <cstdlib>

#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "shell/context.h"

namespace ludora {

struct OffscreenGame {
  GameContext game;
  bool ok = false;  // false when no OpenGL context could be made
  OffscreenGame() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    game.runtime.launch.headless = true;
    game.settings.DisplayErrors = false;
    ok = StartGraphics(game);
    if (ok) DeviceOf(game)->SetDrawingSize(640, 480);
  }
  ~OffscreenGame() {
    if (ok) ReleaseGraphics(game);
  }
  OffscreenGame(const OffscreenGame&) = delete;
  OffscreenGame& operator=(const OffscreenGame&) = delete;
};

}  // namespace ludora
