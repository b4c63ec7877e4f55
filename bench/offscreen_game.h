// A game whose graphics run on SDL's offscreen driver with a 640 × 480
// drawing, for the benchmarks that draw; released when it goes. A shown
// one presents its frames to the window as a player's game does, so the
// copy to the window is part of the cost.
#pragma once

#include <cstdlib>
#include <memory>

#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "platform/platform.h"
#include "shell/context.h"

namespace ludora {

struct OffscreenGame {
  std::unique_ptr<Platform> platform;
  GameContext game;
  bool ok = false;  // false when no OpenGL context could be made
  explicit OffscreenGame(bool shown = false) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    game.runtime.launch.headless = !shown;
    if (shown) {
      platform = MakeSdlPlatform();
      game.runtime.platform = platform.get();
    }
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
