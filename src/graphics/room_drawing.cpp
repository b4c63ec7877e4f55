/*
 * Draws one frame of the current room. DrawRoomFrame first moves the views and registers their
 * mouse mappings, then puts instances and tiles in depth order, and only then draws, so
 * DrawRoomArea finds positions and order settled. With views on, the room content is drawn once
 * per visible view under that view's viewport and projection; otherwise once for the whole room.
 * The loop's view_current tells code running during the draw which view is being drawn. The
 * caption is built after drawing, so it shows values the draw changed.
 */
#include "graphics/room_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/graphics_state.h"
#include "graphics/window.h"
#include "script/instance.h"
#include "script/instance_set.h"
#include "script/number.h"
#include "shell/context.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

constexpr int kViewCount = 8;

void Follow(World& world, CView& view, const CRoom& room) {
  // A negative object means that the view follows nothing and keeps its position.
  if (!view.visible || view.object < 0) return;
  // The instance a view follows: by id, or the first of the object's family.
  const CInstance* inst =
      InstanceSet(world.Game(), nullptr, nullptr, view.object, Accept::kObjects | Accept::kIds).First();
  if (inst == nullptr) return;
  view.view_x = FollowAxis(view.view_x, RoundToInt32(inst->x), view.view_w, view.hborder, view.hspeed, room.width);
  view.view_y = FollowAxis(view.view_y, RoundToInt32(inst->y), view.view_h, view.vborder, view.vspeed, room.height);
}

ViewMapping MappingOf(const CView& v) {
  ViewMapping m;
  m.registered = true;
  m.view_x = v.view_x, m.view_y = v.view_y, m.view_w = v.view_w, m.view_h = v.view_h;
  m.port_x = v.port_x, m.port_y = v.port_y, m.port_w = v.port_w, m.port_h = v.port_h;
  m.angle = v.angle;
  return m;
}

template <class T, class Depth>
bool Ordered(const std::vector<T>& list, Depth depth) {
  // Comparing neighbours is enough, and equal depths count as ordered.
  for (size_t i = 1; i < list.size(); ++i) {
    if (DeeperThan(depth(list[i]), depth(list[i - 1]))) return false;
  }
  return true;
}

void DrawView(GameContext& game, RenderDevice* device, int index, const CView& v) {
  GraphicsState& g = *game.graphics;
  LoopOf(game).view_current = index;
  g.drawing_view = index;
  device->SetViewport(v.port_x, v.port_y, v.port_w, v.port_h);
  device->SetProjection(v.view_x, v.view_y, v.view_w, v.view_h, v.angle);
  // A turned view shows parts of the room outside its upright rectangle. A 640x480 view at (0, 0)
  // then asks for -240..880 by -320..800, a square of 1120 that holds the view's diagonal of 800.
  if (std::abs(v.angle) < 0.01) {
    DrawRoomArea(game, v.view_x, v.view_y, v.view_x + v.view_w, v.view_y + v.view_h);
  } else {
    // Enlarged so that any rotation of the view is covered.
    DrawRoomArea(game, v.view_x - v.view_h / 2, v.view_y - v.view_w / 2, v.view_x + v.view_w + v.view_h / 2,
                 v.view_y + v.view_h + v.view_w / 2);
  }
  g.drawing_view = -1;
}

void DrawThroughViews(GameContext& game, RenderDevice* device) {
  GraphicsState& g = *game.graphics;
  device->SetViewport(0, 0, device->DrawingWidth(), device->DrawingHeight());
  device->SetProjection(0, 0, device->DrawingWidth(), device->DrawingHeight(), 0);
  // The whole drawing area is cleared before the first view, so parts that no port covers show the
  // window colour.
  device->Clear(g.win.color, 1);
  for (int i = 0; i < kViewCount; ++i) {
    // Draw events may change the views: read each one afresh.
    const CView view = CurrentRoom(game).data.views[size_t(i)];
    if (view.visible) DrawView(game, device, i, view);
  }
  device->SetViewport(0, 0, g.win.region_width, g.win.region_height);
  device->SetProjection(0, 0, g.win.region_width, g.win.region_height, 0);
}

void DrawWithoutViews(GameContext& game, RenderDevice* device) {
  LoopOf(game).view_current = 0;
  const int w = CurrentRoom(game).data.width, h = CurrentRoom(game).data.height;
  device->SetViewport(0, 0, w, h);
  device->SetProjection(0, 0, w, h, 0);
  DrawRoomArea(game, 0, 0, w, h);
}

}  // namespace

bool DeeperThan(double a, double b) {
  // NaN needs its own case because a > b is false whenever either side is NaN. Without it NaN
  // would tie with every number and the sorts would lack a consistent order.
  if (std::isnan(b)) return !std::isnan(a);
  return a > b;
}

// Works in 64 bits so that sums near the int limits can't overflow. With old 0, size 640 and
// border 100, an instance at 600 needs 700 visible, which gives 60; a speed of 4 then allows only
// 4.
int FollowAxis(int old_pos, int instance_pos, int size, int border, int speed, int room_size) {
  const int64_t old = old_pos, pos = instance_pos, sz = size, b = border;
  int64_t v = old;
  // Borders that meet or overlap leave no free zone between them, so the view centres on the
  // instance.
  if (2 * b >= sz) {
    v = pos - sz / 2;
  } else if (pos - b < old) {
    v = pos - b;
  } else if (old + sz < pos + b) {
    v = pos + b - sz;
  }
  if (v < 0) v = 0;
  // The far edge is checked last and wins: a 640 view in a 500 room ends at -140.
  if (v + sz > room_size) v = room_size - sz;
  // The speed limit comes after the room limits, so a view outside the room returns gradually; a
  // speed of 0 holds it still.
  if (speed >= 0) v = std::clamp<int64_t>(v, old - speed, old + speed);
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void UpdateViews(GameContext& game) {
  GraphicsState& g = *game.graphics;
  CRoom& room = CurrentRoom(game).data;
  if (!room.views_enabled) {
    for (int i = 0; i < kViewCount; ++i) ViewMapClear(g, i);
    return;
  }
  World& world = WorldOf(game);
  for (CView& view : room.views) Follow(world, view, room);
  for (int i = 0; i < kViewCount; ++i) {
    // Clearing first drops the mapping of a view that has since become invisible.
    ViewMapClear(g, i);
    const CView& view = room.views[size_t(i)];
    if (view.visible) ViewMapSet(g, i, MappingOf(view));
  }
}

void SortTilesByDepth(std::vector<CTile>& tiles) {
  if (Ordered(tiles, [](const CTile& t) { return t.depth; })) return;
  // The stable sort keeps tiles of equal depth in their existing order, so overlapping ones don't
  // swap.
  std::stable_sort(tiles.begin(), tiles.end(), [](const CTile& a, const CTile& b) { return DeeperThan(a.depth, b.depth); });
}

std::string FrameCaption(GameContext& game) {
  const CaptionState& c = game.graphics->caption;
  const World& world = WorldOf(game);
  std::string caption = CurrentRoom(game).data.caption;
  if (c.show_score && (c.show_score_assigned || world.score >= 1)) {
    caption += " " + c.score_text + std::to_string(world.score);
  }
  if (c.show_lives) caption += " " + c.lives_text + std::to_string(world.lives);
  if (c.show_health) caption += " " + c.health_text + std::to_string(RoundToInt64(world.health));
  return caption;
}

void DrawRoomFrame(GameContext& game) {
  // Without a current room there is nothing to look up, so this check must precede the CurrentRoom
  // calls.
  if (LoopOf(game).room < 0) return;
  UpdateViews(game);
  CRoom& room = CurrentRoom(game).data;
  WorldOf(game).SortInstancesByDepth();
  SortTilesByDepth(room.tiles);
  RenderDevice* device = DeviceOf(game);
  if (room.views_enabled) {
    DrawThroughViews(game, device);
  } else {
    DrawWithoutViews(game, device);
  }
  SetWindowCaption(game, FrameCaption(game));
  LoopOf(game).view_current = 0;
}

}  // namespace ludora
