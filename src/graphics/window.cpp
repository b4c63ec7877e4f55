/*
 * Keeps the window's state in step with the real window and converts points between screen, region
 * and room. Setters that change the frame first measure the window, then change the state, then
 * apply it; the order matters because applying writes the stored client rectangle back. A point on
 * the screen passes through the client area and the region to a view's port and on to its room
 * rectangle, or the same way back. Without a window the setters still store their values.
 */
#include "graphics/window.h"

#include <algorithm>
#include <cmath>

#include "base/codepage.h"
#include "base/geometry.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// Only here do the two axes scale separately; otherwise RegionFactor gives one factor for both.
bool Stretches(const WindowState& win) { return win.region_scale == 0 && !win.integer_scale; }

// A scale below zero keeps the aspect ratio; zero stretches.
double RegionFactor(const WindowState& win) {
  if (win.region_scale > 0) return win.region_scale;
  const WindowRect& client = ShownClient(win);
  // The smaller of the two ratios lets the whole region fit. The floors of 1 prevent a division by
  // zero and keep the factor above zero for an empty client area.
  const double fx = double(std::max(client.width, 1)) / std::max(win.region_width, 1);
  const double fy = double(std::max(client.height, 1)) / std::max(win.region_height, 1);
  const double factor = std::min(fx, fy);
  // A 320x240 region in a 1000x600 client area has ratios 3.125 and 2.5, so the factor is 2.5, or
  // 2 with integer scaling. Below 1 the fraction stays, since flooring it would make the picture
  // vanish.
  return win.integer_scale && factor >= 1 ? std::floor(factor) : factor;
}

// Width and height of the client area a fixed-scale region needs.
void ScaledRegion(const WindowState& win, int& w, int& h) {
  w = Round(win.region_width * win.region_scale);
  h = Round(win.region_height * win.region_scale);
}

void Invalidate(GameContext&) {}  // the next present repaints the bands

}  // namespace

DisplayMode CurrentDisplay(GameContext& game) {
  const auto& window = game.graphics->window;
  return window ? window->Current() : DisplayMode{1024, 768, 32, 60};
}

// Until a full-screen client area has been measured its width is not above zero, and the windowed
// one stands in.
const WindowRect& ShownClient(const WindowState& win) {
  return win.full_screen && win.full_screen_client.width > 0 ? win.full_screen_client : win.client;
}

// While full screen the measurement goes to full_screen_client, so that `client` keeps the
// windowed placement to return to.
void WindowMeasure(GameContext& game) {
  GraphicsState& g = *game.graphics;
  if (!g.window) return;
  (g.win.full_screen ? g.win.full_screen_client : g.win.client) = g.window->ClientRect();
}

void WindowApply(GameContext& game) {
  GraphicsState& g = *game.graphics;
  if (!g.window) return;
  g.window->SetFullScreen(g.win.full_screen);
  // Border, sizing and rectangle wait in the state while full screen; the call that leaves full
  // screen applies them.
  if (g.win.full_screen) return;
  g.window->SetBordered(g.win.show_border);
  g.window->SetResizable(g.win.sizeable);
  g.window->SetClientRect(g.win.client);
}

void SetWindowVisible(GameContext& game, bool visible) {
  GraphicsState& g = *game.graphics;
  g.win.visible = visible;
  if (g.window) g.window->SetVisible(visible);
  WindowMeasure(game);
}

void SetWindowFullScreen(GameContext& game, bool full) {
  GraphicsState& g = *game.graphics;
  if (g.win.full_screen == full) return;
  // Must come before the flag changes, because the flag decides which rectangle is stored. On the
  // way into full screen this saves the window's last placement.
  WindowMeasure(game);
  g.win.full_screen = full;
  WindowApply(game);
}

void SetWindowShowBorder(GameContext& game, bool show) {
  // Without this, WindowApply would put back an older rectangle and undo a move or resize made by
  // the player.
  WindowMeasure(game);
  game.graphics->win.show_border = show;
  WindowApply(game);
}

// Caption buttons follow the border on this platform; the value is kept.
void SetWindowShowIcons(GameContext& game, bool show) {
  WindowMeasure(game);
  game.graphics->win.show_icons = show;
  WindowApply(game);
}

void SetWindowSizeable(GameContext& game, bool sizeable) {
  WindowMeasure(game);
  game.graphics->win.sizeable = sizeable;
  WindowApply(game);
}

void SetWindowStayOnTop(GameContext& game, bool on_top) {
  GraphicsState& g = *game.graphics;
  g.win.stay_on_top = on_top;
  if (g.window) g.window->SetStayOnTop(on_top);
}

void SetWindowCaption(GameContext& game, const std::string& caption) {
  GraphicsState& g = *game.graphics;
  // An unchanged caption costs no conversion and no call to the window.
  if (g.win.caption == caption) return;
  g.win.caption = caption;
  if (g.window) g.window->SetCaption(TextToUtf8(caption));
}

void SetWindowCursor(GameContext& game, int cursor) {
  GraphicsState& g = *game.graphics;
  g.win.cursor = cursor;
  if (g.window) g.window->SetCursor(cursor);
}

void SetWindowRectangle(GameContext& game, int x, int y, int w, int h) {
  WindowMeasure(game);
  WindowState& win = game.graphics->win;
  win.client = {x, y, w, h};
  // A fixed-scale region must fit, so the requested size is only a lower bound: a 640x480 region
  // at scale 2 turns a request for 800x1000 into 1280x1000.
  if (win.region_scale > 0) {
    int sw = 0, sh = 0;
    ScaledRegion(win, sw, sh);
    win.client.width = std::max(w, sw);
    win.client.height = std::max(h, sh);
  }
  WindowApply(game);
}

void SetWindowPosition(GameContext& game, int x, int y) {
  WindowMeasure(game);
  const WindowRect c = game.graphics->win.client;
  SetWindowRectangle(game, x, y, c.width, c.height);
}

void SetWindowSize(GameContext& game, int w, int h) {
  WindowMeasure(game);
  const WindowRect c = game.graphics->win.client;
  SetWindowRectangle(game, c.x, c.y, w, h);
}

void CenterWindow(GameContext& game) {
  WindowMeasure(game);
  const DisplayMode d = CurrentDisplay(game);
  const WindowRect c = game.graphics->win.client;
  // A 640x480 client area on a 1920x1080 display goes to 640, 300. One larger than the display
  // gets a negative position, so it overhangs both sides equally.
  SetWindowRectangle(game, (d.width - c.width) / 2, (d.height - c.height) / 2, c.width, c.height);
}

void DefaultWindow(GameContext& game) {
  const WindowState& win = game.graphics->win;
  int w = win.region_width, h = win.region_height;
  // With a stretching or aspect-keeping scale the client area takes the region's own size, one
  // pixel for one.
  if (win.region_scale > 0) ScaledRegion(win, w, h);
  const DisplayMode d = CurrentDisplay(game);
  SetWindowRectangle(game, (d.width - w) / 2, (d.height - h) / 2, w, h);
}

namespace {
// Only a fixed scale ties the window to the region. With `adapt` the window takes exactly the
// scaled size, otherwise it grows where too small and never shrinks. Callers measure first, so the
// comparison uses the current size.
void AfterRegionChange(GameContext& game, bool adapt) {
  WindowState& win = game.graphics->win;
  if (win.region_scale > 0) {
    int w = 0, h = 0;
    ScaledRegion(win, w, h);
    if (adapt) {
      SetWindowSize(game, w, h);
    } else if (win.client.width < w || win.client.height < h) {
      SetWindowSize(game, std::max(win.client.width, w), std::max(win.client.height, h));
    }
  }
  Invalidate(game);
}
}  // namespace

void SetRegionSize(GameContext& game, int w, int h, bool adapt) {
  WindowMeasure(game);
  WindowState& win = game.graphics->win;
  // A side below 1 leaves the stored one as it is, so one side can be changed alone.
  if (w >= 1) win.region_width = w;
  if (h >= 1) win.region_height = h;
  AfterRegionChange(game, adapt);
}

void SetRegionScale(GameContext& game, double scale, bool adapt) {
  WindowMeasure(game);
  // NaN would fail both the test for a fixed scale and the one for stretching, so it is stored as
  // 1.
  game.graphics->win.region_scale = std::isnan(scale) ? 1.0 : scale;
  AfterRegionChange(game, adapt);
}

WindowRect RegionRect(const WindowState& win) {
  const WindowRect& client = ShownClient(win);
  if (Stretches(win)) return {0, 0, client.width, client.height};
  const double factor = RegionFactor(win);
  const int w = Round(factor * win.region_width), h = Round(factor * win.region_height);
  // The 320x240 region at factor 2.5 in a 1000x600 client area gives 800x600 at 100, 0. A fixed
  // scale too large for the client area gives negative offsets, which cut the picture equally on
  // both sides.
  return {(client.width - w) / 2, (client.height - h) / 2, w, h};
}

WindowRect DrawableRegionRect(const WindowState& win, int drawable_width, int drawable_height) {
  const WindowRect& client = ShownClient(win);
  const WindowRect r = RegionRect(win);
  // Each axis has its own ratio of drawable pixels to client units: at twice the density an offset
  // of 100 becomes 200.
  const double fx = double(drawable_width) / std::max(client.width, 1);
  const double fy = double(drawable_height) / std::max(client.height, 1);
  return {Round(r.x * fx), Round(r.y * fy), Round(r.width * fx), Round(r.height * fy)};
}

// Undoes RegionRect's placement. Points over the bands are not clamped; they give coordinates
// below zero or beyond the region's size.
RoomPoint WindowToRegion(const WindowState& win, double wx, double wy) {
  const WindowRect& client = ShownClient(win);
  const double dx = wx - client.x, dy = wy - client.y;
  if (Stretches(win)) {
    return {double(Round(dx * win.region_width / std::max(client.width, 1))),
            double(Round(dy * win.region_height / std::max(client.height, 1)))};
  }
  const double factor = RegionFactor(win);
  if (factor == 0) return {};
  const WindowRect r = RegionRect(win);
  return {double(Round((dx - r.x) / factor)), double(Round((dy - r.y) / factor))};
}

namespace {
// A view number out of range and a view not registered look the same to callers: null.
const ViewMapping* Registered(const GraphicsState& g, int view) {
  if (view < 0 || view >= int(g.views.size()) || !g.views[size_t(view)].registered) return nullptr;
  return &g.views[size_t(view)];
}
}  // namespace

RoomPoint WindowToRoom(const GraphicsState& g, int view, double wx, double wy) {
  const RoomPoint r = WindowToRegion(g.win, wx, wy);
  const ViewMapping* m = Registered(g, view);
  // Without a usable port the region's coordinates stand for the room's, which also avoids
  // dividing by zero.
  if (m == nullptr || m->port_w == 0 || m->port_h == 0) return r;
  // Scales the offset inside the port to the view: with a port 640 wide at 0 and a view 320 wide
  // at 100, region x 320 gives 160 and so room x 260.
  const double u = (r.x - m->port_x) * m->view_w / m->port_w, v = (r.y - m->port_y) * m->view_h / m->port_h;
  if (std::abs(m->angle) < 0.01) return {double(Round(m->view_x + u)), double(Round(m->view_y + v))};
  // The picture turns about the view's centre, so the offset is taken from there, turned and added
  // back. The negated angle undoes the turn in RoomToWindow; change both together.
  const double a = Radians(-m->angle);
  const double u2 = u - m->view_w / 2, v2 = v - m->view_h / 2;
  return {double(Round(m->view_x + m->view_w / 2 + std::cos(a) * u2 + std::sin(a) * v2)),
          double(Round(m->view_y + m->view_h / 2 - std::sin(a) * u2 + std::cos(a) * v2))};
}

// Runs WindowToRoom's steps in reverse: turn about the view's centre, scale to the port, then
// place in the region and on the screen. On false `window` is left untouched.
bool RoomToWindow(const GraphicsState& g, int view, double x, double y, RoomPoint& window) {
  const ViewMapping* m = Registered(g, view);
  if (m == nullptr || m->view_w == 0 || m->view_h == 0) return false;
  double u2 = x - (m->view_x + m->view_w / 2), v2 = y - (m->view_y + m->view_h / 2);
  if (std::abs(m->angle) >= 0.01) {
    const double a = Radians(m->angle);
    const double ru = std::cos(a) * u2 + std::sin(a) * v2, rv = -std::sin(a) * u2 + std::cos(a) * v2;
    u2 = ru;
    v2 = rv;
  }
  const double rx = m->port_x + (u2 + m->view_w / 2) * m->port_w / m->view_w;
  const double ry = m->port_y + (v2 + m->view_h / 2) * m->port_h / m->view_h;
  const WindowState& win = g.win;
  const WindowRect& client = ShownClient(win);
  if (Stretches(win)) {
    window = {client.x + rx * std::max(client.width, 1) / std::max(win.region_width, 1),
              client.y + ry * std::max(client.height, 1) / std::max(win.region_height, 1)};
  } else {
    const double factor = RegionFactor(win);
    const WindowRect r = RegionRect(win);
    window = {client.x + r.x + rx * factor, client.y + r.y + ry * factor};
  }
  window = {double(Round(window.x)), double(Round(window.y))};
  return true;
}

RoomPoint WindowToRoomAnyView(const GraphicsState& g, double wx, double wy) {
  int lowest = -1;
  // Going down makes the highest-numbered view win where several contain the point, and leaves
  // `lowest` at the first registered one as the fallback.
  for (int i = int(g.views.size()) - 1; i >= 0; --i) {
    const ViewMapping& m = g.views[size_t(i)];
    if (!m.registered) continue;
    lowest = i;
    const RoomPoint p = WindowToRoom(g, i, wx, wy);
    // The far edges are excluded, so a point on the border of two adjoining views belongs to one
    // of them only. The test uses the view's unturned rectangle.
    if (p.x >= m.view_x && p.x < m.view_x + m.view_w && p.y >= m.view_y && p.y < m.view_y + m.view_h) return p;
  }
  if (lowest < 0) return WindowToRegion(g.win, wx, wy);
  return WindowToRoom(g, lowest, wx, wy);
}

void ViewMapSet(GraphicsState& g, int index, const ViewMapping& mapping) {
  if (index < 0 || index >= int(g.views.size())) return;
  g.views[size_t(index)] = mapping;
  // Set after the copy, so the view counts as registered whatever the mapping passed in says.
  g.views[size_t(index)].registered = true;
}

void ViewMapClear(GraphicsState& g, int index) {
  if (index >= 0 && index < int(g.views.size())) g.views[size_t(index)] = ViewMapping{};
}

void ViewMapClearAll(GraphicsState& g) { g.views.fill(ViewMapping{}); }

}  // namespace ludora
