// The debugger's binding: the loop's refresh, paused wait and event timing,
// show_debug_message's way into the window, and opening the window (or the
// scripted interface) when the game starts in debug mode.
#pragma once

namespace ludora {

class GameContext;

void WireDebugger(GameContext& game);

}  // namespace ludora
