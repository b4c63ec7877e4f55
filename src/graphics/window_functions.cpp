// The game window, its region and cursor, the mouse in window and view
// coordinates, and presenting the screen.
#include <cmath>

#include "graphics/device_life.h"
#include "graphics/families.h"
#include "graphics/room_drawing.h"
#include "graphics/window.h"
#include "shell/context.h"
#include "world/room.h"

namespace ludora {
namespace {

// Most getters read this state directly and so answer the last stored value, with or without a
// window.
WindowState& Win(BuiltinCall& c) { return c.game.graphics->win; }
// Scripts get truth values as the numbers 1 and 0.
void Bool(RValue& r, bool b) { r = b ? 1.0 : 0.0; }

void SetVisible(BuiltinCall& c, RValue&) { SetWindowVisible(c.game, ArgBool(c, 0)); }
void GetVisible(BuiltinCall& c, RValue& r) { Bool(r, Win(c).visible); }
void SetFullscreen(BuiltinCall& c, RValue&) { SetWindowFullScreen(c.game, ArgBool(c, 0)); }
void GetFullscreen(BuiltinCall& c, RValue& r) { Bool(r, Win(c).full_screen); }
void SetShowBorder(BuiltinCall& c, RValue&) { SetWindowShowBorder(c.game, ArgBool(c, 0)); }
void GetShowBorder(BuiltinCall& c, RValue& r) { Bool(r, Win(c).show_border); }
void SetShowIcons(BuiltinCall& c, RValue&) { SetWindowShowIcons(c.game, ArgBool(c, 0)); }
void GetShowIcons(BuiltinCall& c, RValue& r) { Bool(r, Win(c).show_icons); }
void SetStayOnTop(BuiltinCall& c, RValue&) { SetWindowStayOnTop(c.game, ArgBool(c, 0)); }
void GetStayOnTop(BuiltinCall& c, RValue& r) { Bool(r, Win(c).stay_on_top); }
void SetSizeable(BuiltinCall& c, RValue&) { SetWindowSizeable(c.game, ArgBool(c, 0)); }
void GetSizeable(BuiltinCall& c, RValue& r) { Bool(r, Win(c).sizeable); }
void SetCaption(BuiltinCall& c, RValue&) { SetWindowCaption(c.game, std::string(ArgText(c, 0))); }
// Gives back the stored game bytes; the UTF-8 conversion is made only for the window itself.
void GetCaption(BuiltinCall& c, RValue& r) { r = RValue(Win(c).caption); }
void SetCursor(BuiltinCall& c, RValue&) { SetWindowCursor(c.game, ArgInt(c, 0)); }
void GetCursor(BuiltinCall& c, RValue& r) { r = static_cast<double>(Win(c).cursor); }
// Only the state changes here; the window is not told.
void SetColor(BuiltinCall& c, RValue&) { Win(c).color = ArgColor(c, 0); }
void GetColor(BuiltinCall& c, RValue& r) { r = static_cast<double>(Win(c).color); }

void SetPosition(BuiltinCall& c, RValue&) { SetWindowPosition(c.game, ArgInt(c, 0), ArgInt(c, 1)); }
void SetSize(BuiltinCall& c, RValue&) { SetWindowSize(c.game, ArgInt(c, 0), ArgInt(c, 1)); }
void SetRectangle(BuiltinCall& c, RValue&) {
  SetWindowRectangle(c.game, ArgInt(c, 0), ArgInt(c, 1), ArgInt(c, 2), ArgInt(c, 3));
}
void Center(BuiltinCall& c, RValue&) { CenterWindow(c.game); }
void Default(BuiltinCall& c, RValue&) { DefaultWindow(c.game); }

// Measures first because the player may have moved or resized the window since the last call.
// While full screen, the measurement goes elsewhere and this still answers the windowed rectangle.
const WindowRect& Measured(BuiltinCall& c) {
  WindowMeasure(c.game);
  return Win(c).client;
}
void GetX(BuiltinCall& c, RValue& r) { r = static_cast<double>(Measured(c).x); }
void GetY(BuiltinCall& c, RValue& r) { r = static_cast<double>(Measured(c).y); }
void GetWidth(BuiltinCall& c, RValue& r) { r = static_cast<double>(Measured(c).width); }
void GetHeight(BuiltinCall& c, RValue& r) { r = static_cast<double>(Measured(c).height); }

// The last argument decides whether a fixed-scale window takes the scaled region's size exactly or
// only grows to hold it. With other scales it has no effect.
void SetRegionSizeFn(BuiltinCall& c, RValue&) { SetRegionSize(c.game, ArgInt(c, 0), ArgInt(c, 1), ArgBool(c, 2)); }
void RegionWidth(BuiltinCall& c, RValue& r) { r = static_cast<double>(Win(c).region_width); }
void RegionHeight(BuiltinCall& c, RValue& r) { r = static_cast<double>(Win(c).region_height); }
void SetRegionScaleFn(BuiltinCall& c, RValue&) { SetRegionScale(c.game, ArgReal(c, 0), ArgBool(c, 1)); }
// Zero and negative answers are modes, not factors: zero stretches and a negative value keeps the
// aspect ratio. The factor in use is not reported.
void RegionScale(BuiltinCall& c, RValue& r) { r = Win(c).region_scale; }

// The mouse on the screen (0, 0 without a window).
RoomPoint MouseScreen(BuiltinCall& c) {
  int x = 0, y = 0;
  if (c.game.graphics->window) c.game.graphics->window->MouseGlobal(x, y);
  return {double(x), double(y)};
}
// Rounds to the nearest screen pixel, halves away from zero, so 10.5 becomes 11. Does nothing
// without a window.
void WarpScreen(BuiltinCall& c, double x, double y) {
  if (c.game.graphics->window) c.game.graphics->window->WarpMouseGlobal(int(std::lround(x)), int(std::lround(y)));
}

// Counted from the client area's corner: a mouse at 500 on the screen with the client area at 120
// gives 380. Left of the client area the result is negative.
void MouseX(BuiltinCall& c, RValue& r) { r = MouseScreen(c).x - Measured(c).x; }
void MouseY(BuiltinCall& c, RValue& r) { r = MouseScreen(c).y - Measured(c).y; }
// The reverse of MouseX and MouseY: adds the client area's corner to get back to the screen
// position.
void MouseSet(BuiltinCall& c, RValue&) {
  const WindowRect& w = Measured(c);
  WarpScreen(c, w.x + ArgReal(c, 0), w.y + ArgReal(c, 1));
}
// Both axes are converted even though one is returned, since in a turned view each room coordinate
// depends on both mouse coordinates. A view that is not registered yields region coordinates.
void ViewMouseX(BuiltinCall& c, RValue& r) {
  const RoomPoint m = MouseScreen(c);
  r = WindowToRoom(*c.game.graphics, ArgInt(c, 0), m.x, m.y).x;
}
void ViewMouseY(BuiltinCall& c, RValue& r) {
  const RoomPoint m = MouseScreen(c);
  r = WindowToRoom(*c.game.graphics, ArgInt(c, 0), m.x, m.y).y;
}
void ViewMouseSet(BuiltinCall& c, RValue&) {
  RoomPoint w;
  // When the view is not registered or has no size, the mouse stays where it is.
  if (RoomToWindow(*c.game.graphics, ArgInt(c, 0), ArgReal(c, 1), ArgReal(c, 2), w)) WarpScreen(c, w.x, w.y);
}
// Takes the highest-numbered view that contains the mouse. Outside them all the lowest registered
// view's mapping is extended, so the result can lie beyond that view.
void ViewsMouseX(BuiltinCall& c, RValue& r) {
  const RoomPoint m = MouseScreen(c);
  r = WindowToRoomAnyView(*c.game.graphics, m.x, m.y).x;
}
void ViewsMouseY(BuiltinCall& c, RValue& r) {
  const RoomPoint m = MouseScreen(c);
  r = WindowToRoomAnyView(*c.game.graphics, m.x, m.y).y;
}
// Through the first registered view; through the region alone without one.
void ViewsMouseSet(BuiltinCall& c, RValue&) {
  GraphicsState& g = *c.game.graphics;
  for (int i = 0; i < int(g.views.size()); ++i) {
    if (!g.views[size_t(i)].registered) continue;
    RoomPoint w;
    if (RoomToWindow(g, i, ArgReal(c, 0), ArgReal(c, 1), w)) WarpScreen(c, w.x, w.y);
    // Ends the search even if that view could not convert the point; later views are not tried,
    // and the mouse then stays put.
    return;
  }
  const WindowRect region = RegionRect(g.win);
  const double factor = g.win.region_scale > 0 ? g.win.region_scale
                                              : double(region.width) / std::max(g.win.region_width, 1);
  const WindowRect& client = ShownClient(g.win);
  WarpScreen(c, client.x + region.x + ArgReal(c, 0) * factor, client.y + region.y + ArgReal(c, 1) * factor);
}

// The setting is stored even without a window, but takes effect at once only when there is one.
void SetSynchronization(BuiltinCall& c, RValue&) {
  GraphicsState& g = *c.game.graphics;
  g.win.vertical_sync = ArgBool(c, 0);
  if (g.window) g.window->SetSwapInterval(g.win.vertical_sync);
}
// This flag belongs to the game's loop rather than the window state.
void SetAutomaticDraw(BuiltinCall& c, RValue&) { LoopOf(c.game).automatic_draw = ArgBool(c, 0); }
// Draws the room anew before presenting, so changes made since the last frame show at once.
// Refresh presents without drawing the room again.
void Redraw(BuiltinCall& c, RValue&) {
  DrawRoomFrame(c.game);
  PresentFrame(c.game);
}
void Refresh(BuiltinCall& c, RValue&) { PresentFrame(c.game); }
// Presenting waits for the blank when synchronisation is on.
void WaitVsync(BuiltinCall&, RValue&) {}

// Each entry holds the name scripts use, the argument count and the handler. Handlers read
// arguments by index without checking how many came, so the count must cover the highest index
// used: SetRectangle reads 0 to 3 and has 4.
constexpr BuiltinFunction kFunctions[] = {
    {"window_set_visible", 1, SetVisible},
    {"window_get_visible", 0, GetVisible},
    {"window_set_fullscreen", 1, SetFullscreen},
    {"window_get_fullscreen", 0, GetFullscreen},
    {"window_set_showborder", 1, SetShowBorder},
    {"window_get_showborder", 0, GetShowBorder},
    {"window_set_showicons", 1, SetShowIcons},
    {"window_get_showicons", 0, GetShowIcons},
    {"window_set_stayontop", 1, SetStayOnTop},
    {"window_get_stayontop", 0, GetStayOnTop},
    {"window_set_sizeable", 1, SetSizeable},
    {"window_get_sizeable", 0, GetSizeable},
    {"window_set_caption", 1, SetCaption},
    {"window_get_caption", 0, GetCaption},
    {"window_set_cursor", 1, SetCursor},
    {"window_get_cursor", 0, GetCursor},
    {"window_set_color", 1, SetColor},
    {"window_get_color", 0, GetColor},
    {"window_set_position", 2, SetPosition},
    {"window_set_size", 2, SetSize},
    {"window_set_rectangle", 4, SetRectangle},
    {"window_center", 0, Center},
    {"window_default", 0, Default},
    {"window_get_x", 0, GetX},
    {"window_get_y", 0, GetY},
    {"window_get_width", 0, GetWidth},
    {"window_get_height", 0, GetHeight},
    {"window_set_region_size", 3, SetRegionSizeFn},
    {"window_get_region_width", 0, RegionWidth},
    {"window_get_region_height", 0, RegionHeight},
    {"window_set_region_scale", 2, SetRegionScaleFn},
    {"window_get_region_scale", 0, RegionScale},
    {"window_mouse_get_x", 0, MouseX},
    {"window_mouse_get_y", 0, MouseY},
    {"window_mouse_set", 2, MouseSet},
    {"window_view_mouse_get_x", 1, ViewMouseX},
    {"window_view_mouse_get_y", 1, ViewMouseY},
    {"window_view_mouse_set", 3, ViewMouseSet},
    {"window_views_mouse_get_x", 0, ViewsMouseX},
    {"window_views_mouse_get_y", 0, ViewsMouseY},
    {"window_views_mouse_set", 2, ViewsMouseSet},
    {"set_synchronization", 1, SetSynchronization},
    {"set_automatic_draw", 1, SetAutomaticDraw},
    {"screen_redraw", 0, Redraw},
    {"screen_refresh", 0, Refresh},
    {"screen_wait_vsync", 0, WaitVsync},
};

}  // namespace

// The table has static storage, so it stays valid for as long as the program uses the family.
BuiltinFamily WindowFunctions() { return kFunctions; }

}  // namespace ludora
