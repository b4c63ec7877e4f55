// Starting and ending the graphics of a game, presenting frames and the
// device reset that display-mode changes cause.
#pragma once

#include <string>

namespace ludora {

class GameContext;

// The window (hidden), the render device bound as the resources' texture
// device, the window settings of the game, and the textures of every
// sprite, background and font. Headless when the command line or the
// platform says so. False, after a message, when no device can be made.
bool StartGraphics(GameContext& game);
// Whether the command line or the platform asks for no visible window.
bool RunsHeadless(GameContext& game);
// Writes the screenshot the command line asked for, then releases the
// textures, the device and the window.
void ReleaseGraphics(GameContext& game);

// Shows the back buffer in the window's region.
void PresentFrame(GameContext& game);
// Render-target textures do not survive a reset: every surface is freed.
void ResetDevice(GameContext& game);
// The window as the room start shows it.
void ShowGameWindow(GameContext& game);
// The F9 screenshot and screen_save: the drawing-size back buffer, opaque,
// PNG or bitmap by the name's extension. False when nothing was written.
bool SaveScreen(GameContext& game, const std::string& game_name);
// F4: full screen on and off.
void ToggleFullScreen(GameContext& game);
// The window to the region the current room asks for (room start).
void FitWindowToRoom(GameContext& game);

}  // namespace ludora
