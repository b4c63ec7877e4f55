// The render device on OpenGL 3.3 core (through libepoxy). The back buffer
// is a framebuffer object of the display size without alpha, so it keeps
// its contents across presents and destination alpha reads as one; present
// copies its drawing-size part to the window (when the window is seen).
// A seen window has two such buffers used in turn and is shown the frame
// before the one just drawn, so that presenting never waits for drawing
// to finish; to the game the back buffer is still one buffer that keeps
// its pixels from frame to frame.
// Consecutive draws that share primitive class, GL texture (images packed
// into one page share it) and addressing go out in one draw call.
#pragma once

#include <memory>
#include <optional>

#include "graphics/render_device.h"
#include "platform/game_window.h"

namespace ludora {

// Draws with the window's GL context, which it keeps alive (textures held
// by resources may outlive the graphics state). The back buffer has the
// display's size. A window that nobody sees (headless) is not shown the
// frames: the back buffer alone keeps them, for read-backs and screenshots.
// Null when the context lacks what the device needs.
std::shared_ptr<RenderDevice> MakeGlDevice(std::shared_ptr<GameWindow> window, bool shows_frames);

// What the window of the current GL context shows, rows from the top
// (none for an empty size): for checking what presenting put there.
std::optional<TBitmap32> ReadWindowPixels(int width, int height);

}  // namespace ludora
