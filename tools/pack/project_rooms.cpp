// Rooms: their layers, views, instances and tiles.
#include "pack_error.h"
#include "project_parts.h"
#include "record_fields.h"
#include "resource_files.h"

namespace ludora::pack {
namespace {

Json SaveLayers(const CRoom& room, const GameResources& res) {
  Json list = Json::array();
  for (int i = 0; i < room.stored_background_count && i < kRoomBackgroundCount; ++i) {
    const CBack& b = room.backgrounds[i];
    int32_t x = static_cast<int32_t>(b.x), y = static_cast<int32_t>(b.y);
    int32_t hs = static_cast<int32_t>(b.hspeed), vs = static_cast<int32_t>(b.vspeed);
    Json j;
    JsonOut out(j, &res);
    RoomBackgroundFields(out, b, x, y, hs, vs);
    list.push_back(j);
  }
  return list;
}

Json SaveRoom(const CRoom& room, const GameResources& res) {
  Json j;
  JsonOut out(j, &res);
  RoomFields(out, room);
  j["creation_code"] = ToUtf8(room.creation_code);
  j["backgrounds"] = SaveLayers(room, res);
  Json views = Json::array();
  for (int i = 0; i < room.stored_view_count && i < kRoomViewCount; ++i) {
    Json v;
    JsonOut vo(v, &res);
    ViewFields(vo, room.views[i]);
    views.push_back(v);
  }
  j["views"] = views;
  Json instances = Json::array();
  for (const RoomInstance& inst : room.instances) {
    Json v{{"x", inst.x}, {"y", inst.y}, {"object", out.RefValue(inst.object, RefKind::kObject)}, {"id", inst.id}};
    if (!inst.creation_code.empty()) v["creation_code"] = ToUtf8(inst.creation_code);
    instances.push_back(v);
  }
  j["instances"] = instances;
  Json tiles = Json::array();
  for (const CTile& t : room.tiles) {
    int32_t x = static_cast<int32_t>(t.x), y = static_cast<int32_t>(t.y), depth = static_cast<int32_t>(t.depth);
    Json v;
    JsonOut to(v, &res);
    TileFields(to, t, x, y, depth);
    tiles.push_back(v);
  }
  j["tiles"] = tiles;
  return j;
}

// The scale the runner gives a stretched layer when it reads the room.
void StretchLayer(CBack& b, const CRoom& room, const GameResources& res) {
  const CBackground* bg = res.backgrounds.Get(b.background);
  if (!b.stretch || !bg) return;
  if (bg->image.width > 0) b.xscale = static_cast<double>(room.width) / bg->image.width;
  if (bg->image.height > 0) b.yscale = static_cast<double>(room.height) / bg->image.height;
}

void LoadLayers(JsonIn& in, CRoom& room, const GameResources& res) {
  const Json& list = in.Array("backgrounds");
  if (list.size() > kRoomBackgroundCount) in.Fail("backgrounds", "a room has at most 8 background layers");
  room.stored_background_count = static_cast<int32_t>(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn item = in.Item("backgrounds", i, list[i]);
    CBack& b = room.backgrounds[i];
    int32_t x = 0, y = 0, hs = 0, vs = 0;
    RoomBackgroundFields(item, b, x, y, hs, vs);
    b.x = x, b.y = y, b.hspeed = hs, b.vspeed = vs;
    StretchLayer(b, room, res);
    item.Finish();
  }
}

void LoadViews(JsonIn& in, CRoom& room) {
  const Json& list = in.Array("views");
  if (list.size() > kRoomViewCount) in.Fail("views", "a room has at most 8 views");
  room.stored_view_count = static_cast<int32_t>(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn item = in.Item("views", i, list[i]);
    ViewFields(item, room.views[i]);
    item.Finish();
  }
}

void LoadInstances(JsonIn& in, CRoom& room, const fs::path& root, std::set<std::string>& known) {
  const Json& list = in.Array("instances");
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn item = in.Item("instances", i, list[i]);
    RoomInstance inst;
    item("x", inst.x);
    item("y", inst.y);
    if (!item.Has("object")) item.Fail(item.Field("object"), "is missing");
    item.Ref("object", inst.object, RefKind::kObject, RefRule::kMustExist);
    item("id", inst.id);
    inst.creation_code = LoadCode(item, "creation_code", root, root / "rooms", "rooms", known);
    item.Finish();
    room.instances.push_back(std::move(inst));
  }
}

void LoadTiles(JsonIn& in, CRoom& room) {
  const Json& list = in.Array("tiles");
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn item = in.Item("tiles", i, list[i]);
    CTile t;
    int32_t x = 0, y = 0, depth = 0;
    TileFields(item, t, x, y, depth);
    t.x = x, t.y = y, t.depth = depth;
    item.Finish();
    room.tiles.push_back(t);
  }
}

}  // namespace

void SaveRooms(const GameResources& res, const fs::path& root) {
  fs::path dir = root / "rooms";
  fs::create_directories(dir);
  for (int i = 0; i < res.rooms.Count(); ++i) {
    if (const CRoom* r = res.rooms.Get(i)) {
      SaveJsonFile((dir / (ResourceStem(i, res.rooms.names[i]) + ".json")).string(), SaveRoom(*r, res));
    }
  }
}

void LoadRooms(GameResources& res, const fs::path& root, std::vector<std::string>& files) {
  files.assign(static_cast<size_t>(res.rooms.Count()), "");
  fs::path dir = root / "rooms";
  std::vector<ResourceEntry> entries = ListResources(dir, "rooms", {".json"});
  std::set<std::string> known = EntryNames(dir, entries, {".json"});
  for (const ResourceEntry& e : entries) {
    std::string shown = "rooms/" + e.stem + ".json";
    files[e.index] = shown;
    Json j = LoadJsonFile((dir / (e.stem + ".json")).string(), shown);
    JsonIn in(j, shown, "", &res);
    CRoom& room = *res.rooms.Get(e.index);
    RoomFields(in, room);
    room.creation_code = LoadCode(in, "creation_code", root, dir, "rooms", known);
    LoadLayers(in, room, res);
    LoadViews(in, room);
    LoadInstances(in, room, root, known);
    LoadTiles(in, room);
    in.Finish();
  }
  RefuseUnknownEntries(dir, "rooms", known, "<index>_<name>.json files and the code files they name");
}

}  // namespace ludora::pack
