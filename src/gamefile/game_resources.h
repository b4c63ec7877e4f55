// Everything the body of the game data holds, as read into memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamefile/game_info_record.h"
#include "gamefile/extension_records.h"
#include "gamefile/resource_records.h"
#include "gamefile/data_file.h"
#include "base/resource_table.h"
#include "gamefile/world_records.h"

namespace ludora {

// Both parts are text, and two constants are equal only when name and value both match.
struct GameConstant {
  std::string name;
  std::string value;
  bool operator==(const GameConstant&) const = default;
};

struct GameResources {
  std::vector<CExtensionPackage> extensions;
  // Emptying a slot instead of erasing it keeps the index of each later trigger: with slot 1 of 0,
  // 1, 2 empty, the last trigger is still at 2.
  std::vector<std::optional<CTrigger>> triggers;  // an empty slot is a deleted trigger
  std::vector<GameConstant> constants;
  ResourceTable<CSound> sounds;
  ResourceTable<CSprite> sprites;
  ResourceTable<CBackground> backgrounds;
  ResourceTable<CPath> paths;
  ResourceTable<CScript> scripts;
  ResourceTable<CFont> fonts;
  ResourceTable<CTimeLine> timelines;
  ResourceTable<CObject> objects;
  ResourceTable<CRoom> rooms;
  int32_t last_instance_id = 100000;
  int32_t last_tile_id = 10000000;
  std::vector<CDataFile> included_files;
  GameInfo game_info;
  std::vector<std::string> library_init_code;
  std::vector<int32_t> room_order;

  // Compares member by member, so a field added above takes part without more code, but its type
  // needs an equality operator.
  bool operator==(const GameResources&) const = default;
};

}  // namespace ludora
