// Rooms: their layers, views, instances and tiles.
#include "file_access.h"
#include "pack_error.h"
#include "project_parts.h"
#include "gamefile/record_fields.h"
#include "resource_files.h"

namespace ludora::pack {
namespace {

// Writes as many layers as room.stored_background_count says, capped by the size of the fixed
// array room.backgrounds. Slots past that count are left out, and LoadLayers sets the count again
// from the length of the list.
Json SaveLayers(const CRoom& room, const GameResources& res) {
  Json list = Json::array();
  for (int i = 0; i < room.stored_background_count && i < kRoomBackgroundCount; ++i) {
    Json j;
    JsonOut out(j, &res);
    Fields(out, room.backgrounds[i]);
    list.push_back(j);
  }
  return list;
}

// `stem` begins the names of the room's code files.
Json SaveRoom(const CRoom& room, const GameResources& res, const fs::path& dir, const std::string& stem) {
  Json j;
  JsonOut out(j, &res);
  Fields(out, room);
  j["views_enabled"] = room.views_enabled;
  // With the stem "0_start", creation code of more than one line ends up in
  // "0_start.creation.code".
  SaveCode(j, "creation_code", room.creation_code, dir, stem + ".creation");
  j["backgrounds"] = SaveLayers(room, res);
  Json views = Json::array();
  for (int i = 0; i < room.stored_view_count && i < kRoomViewCount; ++i) {
    Json v;
    JsonOut vo(v, &res);
    Fields(vo, room.views[i]);
    views.push_back(v);
  }
  j["views"] = views;
  Json instances = Json::array();
  for (size_t i = 0; i < room.instances.size(); ++i) {
    const RoomInstance& inst = room.instances[i];
    Json v;
    JsonOut io(v, &res);
    Fields(io, inst);
    // An instance without code gets no key at all. The list position keeps the file names within
    // one room apart: longer code of instance 3 goes to "0_start.instance_3.code".
    if (!inst.creation_code.empty())
      SaveCode(v, "creation_code", inst.creation_code, dir, stem + ".instance_" + std::to_string(i));
    instances.push_back(v);
  }
  j["instances"] = instances;
  Json tiles = Json::array();
  for (const CTile& t : room.tiles) {
    Json v;
    JsonOut to(v, &res);
    Fields(to, t);
    tiles.push_back(v);
  }
  j["tiles"] = tiles;
  return j;
}

// The scale the runner gives a stretched layer when it reads the room.
void StretchLayer(CBack& b, const CRoom& room, const GameResources& res) {
  // Without an existing background the scales stay as they were read. Otherwise a room 640 wide
  // over an image 256 wide gives xscale 2.5: the cast keeps the fraction, and the size tests avoid
  // a division by zero.
  const CBackground* bg = res.backgrounds.Get(b.background);
  if (!b.stretch || !bg) return;
  if (bg->image.width > 0) b.xscale = static_cast<double>(room.width) / bg->image.width;
  if (bg->image.height > 0) b.yscale = static_cast<double>(room.height) / bg->image.height;
}

void LoadLayers(JsonIn& in, CRoom& room, const GameResources& res) {
  const Json& list = in.Array("backgrounds");
  // The limit is tested before the loop because each item is read straight into the fixed array
  // room.backgrounds.
  if (list.size() > kRoomBackgroundCount) in.Fail("backgrounds", "a room has at most 8 background layers");
  room.stored_background_count = static_cast<int32_t>(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn item = in.Item("backgrounds", i, list[i]);
    CBack& b = room.backgrounds[i];
    Fields(item, b);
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
    Fields(item, room.views[i]);
    item.Finish();
  }
}

void LoadInstances(JsonIn& in, CRoom& room, const GameResources& res, const fs::path& root,
                   std::set<std::string>& known) {
  const Json& list = in.Array("instances");
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn item = in.Item("instances", i, list[i]);
    RoomInstance inst;
    // Tested before Fields, so that an omitted object is reported as missing and not as a bad
    // index.
    if (!item.Has("object")) item.Fail(item.Field("object"), "is missing");
    Fields(item, inst);
    // A placed instance of no object could never be created.
    if (!res.objects.Exists(inst.object)) {
      item.Fail(item.Field("object"), "there is no object with index " + std::to_string(inst.object));
    }
    // A code file named here is added to known, which LoadRooms checks after the last room;
    // without that it would be refused as a stray file.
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
    Fields(item, t);
    item.Finish();
    room.tiles.push_back(t);
  }
}

}  // namespace

void SaveRooms(const GameResources& res, const fs::path& root) {
  fs::path dir = root / "rooms";
  MakeFolder(dir);
  for (int i = 0; i < res.rooms.Count(); ++i) {
    if (const CRoom* r = res.rooms.Get(i)) {
      const std::string stem = ResourceStem(i, res.rooms.names[i]);
      // The JSON file takes the full stem, but code files begin with ShortStem, because tails such
      // as ".instance_3.code" might not fit after a long name.
      SaveJsonFile((dir / (stem + ".json")).string(), SaveRoom(*r, res, dir, ShortStem(i, stem)));
    }
  }
}

// Fills rooms whose slots exist already: each index found on disk subscripts files and has its Get
// result used untested. Object slots must be there for LoadInstances, and background images for
// StretchLayer. In files, a slot without a room keeps an empty string.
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
    Fields(in, room);
    in("views_enabled", room.views_enabled);
    room.creation_code = LoadCode(in, "creation_code", root, dir, "rooms", known);
    LoadLayers(in, room, res);
    LoadViews(in, room);
    LoadInstances(in, room, res, root, known);
    LoadTiles(in, room);
    in.Finish();
  }
  // Comes after the loop because known gains the code files only while the rooms are read.
  RefuseUnknownEntries(dir, "rooms", known, "<index>_<name>.json files and the code files they name");
}

}  // namespace ludora::pack
