// The room resource functions. They change the room's record, which a room
// copies when it starts afresh: a room that is running, or a persistent one
// already visited, keeps what it has until it starts anew. Rooms added here
// can be entered with room_goto like any other.
#include <string>

#include "resources/resource_tables.h"
#include "script/messages.h"
#include "shell/context.h"
#include "world/families.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

inline constexpr std::string_view kNewRoomPrefix = "__newroom";

CRoom* RoomArg(BuiltinCall& c) { return c.game.res.rooms.Get(ArgInt(c, 0)); }

void Exists(BuiltinCall& c, RValue& r) { r = RoomArg(c) != nullptr ? 1.0 : 0.0; }
void Name(BuiltinCall& c, RValue& r) { ReturnText(r, ResourceName(c.game.res.rooms, ArgInt(c, 0))); }

template <class Edit>
void Change(BuiltinCall& c, Edit&& edit) {
  if (CRoom* room = RoomArg(c)) edit(*room);
}

void SetWidth(BuiltinCall& c, RValue&) { Change(c, [&](CRoom& r) { r.width = ArgInt(c, 1); }); }
void SetHeight(BuiltinCall& c, RValue&) { Change(c, [&](CRoom& r) { r.height = ArgInt(c, 1); }); }
void SetCaption(BuiltinCall& c, RValue&) { Change(c, [&](CRoom& r) { r.caption = ArgText(c, 1); }); }
void SetPersistent(BuiltinCall& c, RValue&) { Change(c, [&](CRoom& r) { r.persistent = ArgBool(c, 1); }); }
void SetCode(BuiltinCall& c, RValue&) { Change(c, [&](CRoom& r) { r.creation_code = ArgText(c, 1); }); }
void SetViewsEnabled(BuiltinCall& c, RValue&) { Change(c, [&](CRoom& r) { r.views_enabled = ArgBool(c, 1); }); }

void SetBackgroundColor(BuiltinCall& c, RValue&) {
  Change(c, [&](CRoom& r) {
    r.background_color = static_cast<int32_t>(ArgColor(c, 1));
    r.draw_background_color = ArgBool(c, 2);
  });
}

// (index, layer, visible, foreground, background, x, y, tile h, tile v,
// hspeed, vspeed, alpha); the layer's scale goes back to 1.
void SetBackground(BuiltinCall& c, RValue&) {
  const int layer = ArgInt(c, 1);
  if (layer < 0 || layer >= kRoomBackgroundCount) return;
  Change(c, [&](CRoom& r) {
    CBack& b = r.backgrounds[static_cast<size_t>(layer)];
    b.visible = ArgBool(c, 2);
    b.foreground = ArgBool(c, 3);
    b.background = ArgInt(c, 4);
    b.x = ArgReal(c, 5);
    b.y = ArgReal(c, 6);
    b.tile_h = ArgBool(c, 7);
    b.tile_v = ArgBool(c, 8);
    b.hspeed = ArgReal(c, 9);
    b.vspeed = ArgReal(c, 10);
    b.alpha = ArgAlpha(c, 11);
    b.xscale = b.yscale = 1;
  });
}

// (index, view, visible, view x, y, w, h, port x, y, w, h, borders h, v,
// speeds h, v, object)
void SetView(BuiltinCall& c, RValue&) {
  const int view = ArgInt(c, 1);
  if (view < 0 || view >= kRoomViewCount) return;
  Change(c, [&](CRoom& r) {
    CView& v = r.views[static_cast<size_t>(view)];
    v.visible = ArgBool(c, 2);
    v.view_x = ArgInt(c, 3), v.view_y = ArgInt(c, 4), v.view_w = ArgInt(c, 5), v.view_h = ArgInt(c, 6);
    v.port_x = ArgInt(c, 7), v.port_y = ArgInt(c, 8), v.port_w = ArgInt(c, 9), v.port_h = ArgInt(c, 10);
    v.hborder = ArgInt(c, 11), v.vborder = ArgInt(c, 12);
    v.hspeed = ArgInt(c, 13), v.vspeed = ArgInt(c, 14);
    v.object = ArgInt(c, 15);
  });
}

void Add(BuiltinCall& c, RValue& r) { r = static_cast<double>(NewResource(c.game.res.rooms, kNewRoomPrefix)); }

void Duplicate(BuiltinCall& c, RValue& r) {
  resources_detail::DuplicateArgument(c, r, c.game.res.rooms, kNewRoomPrefix, msg::kDuplicateMissingRoom);
}

void Assign(BuiltinCall& c, RValue&) { resources_detail::AssignArguments(c, c.game.res.rooms, msg::kAssignRoomFailed); }

// The object is checked when the room starts: one deleted meanwhile is
// left out then.
void InstanceAdd(BuiltinCall& c, RValue& r) {
  CRoom* room = RoomArg(c);
  if (room == nullptr) return;
  RoomInstance inst;
  inst.x = ArgInt(c, 1);
  inst.y = ArgInt(c, 2);
  inst.object = ArgInt(c, 3);
  inst.id = WorldOf(c.game).NextId();
  room->instances.push_back(inst);
  r = static_cast<double>(inst.id);
}

void InstanceClear(BuiltinCall& c, RValue&) {
  Change(c, [](CRoom& r) { r.instances.clear(); });
}

// (index, background, left, top, width, height, x, y, depth) and, for the
// extended form, xscale, yscale, alpha.
void AddTile(BuiltinCall& c, RValue& r, bool extended) {
  CRoom* room = RoomArg(c);
  if (room == nullptr) return;
  const int background = ArgInt(c, 1);
  if (!c.game.res.backgrounds.Exists(background)) return ReportRunError(c, msg::kBackgroundMissing);
  CTile t;
  t.background = background;
  t.left = ArgInt(c, 2), t.top = ArgInt(c, 3), t.width = ArgInt(c, 4), t.height = ArgInt(c, 5);
  t.x = ArgReal(c, 6), t.y = ArgReal(c, 7), t.depth = ArgReal(c, 8);
  if (extended) {
    t.xscale = ArgReal(c, 9);
    t.yscale = ArgReal(c, 10);
    t.alpha = ArgAlpha(c, 11);
  }
  t.id = NextTileId(c.game);
  room->tiles.push_back(t);
  r = static_cast<double>(t.id);
}
void TileAdd(BuiltinCall& c, RValue& r) { AddTile(c, r, false); }
void TileAddExt(BuiltinCall& c, RValue& r) { AddTile(c, r, true); }

void TileClear(BuiltinCall& c, RValue&) {
  Change(c, [](CRoom& r) { r.tiles.clear(); });
}

constexpr BuiltinFunction kFunctions[] = {
    {"room_exists", 1, Exists},
    {"room_name", 1, Name},
    {"room_get_name", 1, Name},
    {"room_set_width", 2, SetWidth},
    {"room_set_height", 2, SetHeight},
    {"room_set_caption", 2, SetCaption},
    {"room_set_persistent", 2, SetPersistent},
    {"room_set_code", 2, SetCode},
    {"room_set_background_color", 3, SetBackgroundColor},
    {"room_set_background", 12, SetBackground},
    {"room_set_view", 16, SetView},
    {"room_set_view_enabled", 2, SetViewsEnabled},
    {"room_add", 0, Add},
    {"room_duplicate", 1, Duplicate},
    {"room_assign", 2, Assign},
    {"room_instance_add", 4, InstanceAdd},
    {"room_instance_clear", 1, InstanceClear},
    {"room_tile_add", 9, TileAdd},
    {"room_tile_add_ext", 12, TileAddExt},
    {"room_tile_clear", 1, TileClear},
};

}  // namespace

BuiltinFamily RoomResourceFunctions() { return kFunctions; }

}  // namespace ludora
