/*
 * Connects a game's runtime, step loop and input to the graphics by filling in their hooks; no
 * drawing happens here. The hooks must be set before the loop or the input calls them.
 */
#include "graphics/wiring.h"

#include <string>

#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "graphics/room_drawing.h"
#include "graphics/transitions.h"
#include "graphics/window.h"
#include "shell/context.h"
#include "world/input.h"
#include "world/room.h"

namespace ludora {
namespace {

// The mouse arrives relative to the client area, while the conversion expects screen coordinates,
// so the corner is added first and taken off again inside.
void RoomMouse(GameContext& game, double wx, double wy, double& x, double& y) {
  GraphicsState& g = GraphicsOf(game);
  const RoomPoint p = WindowToRoomAnyView(g, ShownClient(g.win).x + wx, ShownClient(g.win).y + wy);
  x = p.x;
  y = p.y;
}

}  // namespace

void WireGraphics(GameContext& game) {
  game.runtime.hooks.start_graphics = StartGraphics;
  game.runtime.hooks.release_graphics = ReleaseGraphics;
  LoopHooks& hooks = LoopOf(game).hooks;
  hooks.present_frame = PresentFrame;
  hooks.show_window = ShowGameWindow;
  hooks.fit_window = FitWindowToRoom;
  hooks.toggle_full_screen = ToggleFullScreen;
  hooks.save_screenshot = [](GameContext& g, const std::string& name) { SaveScreen(g, name); };
  hooks.draw_room = DrawRoomFrame;
  // The kind is read when the room ends, so a change made after wiring still counts.
  hooks.capture_transition = [](GameContext& g) { CaptureTransition(g, LoopOf(g).transition_kind); };
  hooks.draw_and_transition = DrawAndTransition;
  hooks.drop_transition = DropTransition;
  InputOf(game).to_room = RoomMouse;
}

}  // namespace ludora
