// Plugs the graphics into one game: the window and render device start and
// end with the shell's load sequence, the step loop draws the room,
// presents frames and handles the window and F4 and F9 through them, rooms
// change with their transitions and first frames, and the mouse reaches
// the room through the window's region and views.
#pragma once

namespace ludora {

class GameContext;

void WireGraphics(GameContext& game);

}  // namespace ludora
