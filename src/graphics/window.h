// The game window's state and its region: where the picture lies in the
// client area, the scaling, and the conversions between window, region and
// room coordinates. The state is kept even without a window (headless
// tests), so getters answer what setters stored.
#pragma once

#include <string>

#include "graphics/graphics_state.h"

namespace ludora {

class GameContext;

// Stores the client rectangle from the window unless full screen.
void WindowMeasure(GameContext& game);
// Sets the window's frame from the state.
void WindowApply(GameContext& game);

void SetWindowVisible(GameContext& game, bool visible);
void SetWindowFullScreen(GameContext& game, bool full);
void SetWindowShowBorder(GameContext& game, bool show);
void SetWindowShowIcons(GameContext& game, bool show);
void SetWindowSizeable(GameContext& game, bool sizeable);
void SetWindowStayOnTop(GameContext& game, bool on_top);
void SetWindowCaption(GameContext& game, const std::string& caption);  // game bytes
void SetWindowCursor(GameContext& game, int cursor);
void SetWindowRectangle(GameContext& game, int x, int y, int w, int h);
void SetWindowPosition(GameContext& game, int x, int y);
void SetWindowSize(GameContext& game, int w, int h);
void CenterWindow(GameContext& game);
void DefaultWindow(GameContext& game);
void SetRegionSize(GameContext& game, int w, int h, bool adapt);
void SetRegionScale(GameContext& game, double scale, bool adapt);

// The client area as it is shown: the full-screen one while full screen.
const WindowRect& ShownClient(const WindowState& win);
// Where the picture lies in the client area. Fixed and aspect-keeping
// scaling centre it with bands around; with `integer_scale` a picture larger
// than the region grows by whole multiples only (stretching then keeps the
// aspect too, since uneven pixels are what it forbids).
WindowRect RegionRect(const WindowState& win);
// The same in the pixels of a drawable of that size, which may have more
// pixels than the client area.
WindowRect DrawableRegionRect(const WindowState& win, int drawable_width, int drawable_height);
struct RoomPoint {
  double x = 0, y = 0;
};
// Window coordinates relative to the screen.
RoomPoint WindowToRegion(const WindowState& win, double wx, double wy);
RoomPoint WindowToRoom(const GraphicsState& g, int view, double wx, double wy);
bool RoomToWindow(const GraphicsState& g, int view, double x, double y, RoomPoint& window);
RoomPoint WindowToRoomAnyView(const GraphicsState& g, double wx, double wy);

void ViewMapSet(GraphicsState& g, int index, const ViewMapping& mapping);
void ViewMapClear(GraphicsState& g, int index);
void ViewMapClearAll(GraphicsState& g);

// The display: the desktop's mode (a default without a window).
DisplayMode CurrentDisplay(GameContext& game);

}  // namespace ludora
