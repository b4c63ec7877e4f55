// What the runner assumes of a game but never checks, made true or refused.
#include <algorithm>
#include <climits>
#include <map>

#include "pack_error.h"
#include "project_parts.h"

namespace ludora::pack {
namespace {

// Serves instances both as the lowest id allowed and as the base for new ones, so the first id
// given out is 100001 when no higher one is in use.
constexpr int32_t kFirstInstanceId = 100000;
constexpr int32_t kTileIdBase = 10000000;

// Gives ids to the items with id 0 (after the highest id in use, at least
// after `base`), checks the others are unique and at least `minimum`, and
// returns the highest id in the rooms (INT32_MIN when there are none).
template <class Item>
int32_t AssignIds(GameResources& res, const std::vector<std::string>& files, const char* list,
                  std::vector<Item> CRoom::*items, int32_t minimum, int32_t base) {
  // Maps each id to the place that uses it, across all rooms, so that a duplicate can be reported
  // with both places.
  std::map<int32_t, std::string> used;
  int32_t highest = INT32_MIN;
  for (int r = 0; r < res.rooms.Count(); ++r) {
    CRoom* room = res.rooms.Get(r);
    if (!room) continue;
    for (size_t i = 0; i < (room->*items).size(); ++i) {
      int32_t id = ((room->*items)[i]).id;
      if (id == 0) continue;
      // `files` is indexed by room number and so needs an entry for every room that holds an item
      // with an id.
      std::string where = files[r] + ": " + list + "[" + std::to_string(i) + "].id";
      if (id < minimum) throw PackError(where + ": must be at least " + std::to_string(minimum));
      auto [it, fresh] = used.emplace(id, where);
      if (!fresh) throw PackError(where + ": id " + std::to_string(id) + " is already used at " + it->second);
      highest = std::max(highest, id);
    }
  }
  // New ids wait for a second pass because the highest one may sit in the last room. With 100005
  // in use, the next item without an id gets 100006.
  int32_t next = std::max(highest, base);
  for (int r = 0; r < res.rooms.Count(); ++r) {
    CRoom* room = res.rooms.Get(r);
    if (!room) continue;
    for (Item& item : room->*items) {
      if (item.id == 0) highest = item.id = ++next;
    }
  }
  return highest;
}

void CheckLast(const char* field, int32_t last, int32_t highest, bool given) {
  // A last id equal to the highest one passes; a last id that was not given is skipped, as the
  // caller computes it.
  if (given && last < highest) {
    throw PackError(std::string("game.json: ") + field + ": " + std::to_string(last) +
                    " is below the id " + std::to_string(highest) + " used in the rooms");
  }
}

// An empty order becomes all existing rooms by ascending index; an order that was given is kept,
// but each entry must exist.
void CompleteRoomOrder(GameResources& res) {
  if (res.room_order.empty()) {
    for (int r = 0; r < res.rooms.Count(); ++r) {
      if (res.rooms.Exists(r)) res.room_order.push_back(r);
    }
  }
  if (res.room_order.empty()) throw PackError("rooms: a game needs at least one room");
  for (size_t i = 0; i < res.room_order.size(); ++i) {
    if (!res.rooms.Exists(res.room_order[i])) {
      throw PackError("game.json: room_order[" + std::to_string(i) + "]: there is no room with index " +
                      std::to_string(res.room_order[i]));
    }
  }
}

}  // namespace

void CompleteAndCheck(GameResources& res, const CheckOptions& options) {
  int32_t instances = AssignIds(res, options.room_files, "instances", &CRoom::instances,
                                kFirstInstanceId, kFirstInstanceId);
  CheckLast("last_instance_id", res.last_instance_id, instances, options.last_instance_id_given);
  // Runs after the ids are assigned, so new ones count. Without instances the INT32_MIN result
  // gives way to 100000.
  if (!options.last_instance_id_given) res.last_instance_id = std::max(instances, kFirstInstanceId);
  // Tiles may carry any id from 1, but new ones start above the base: a tile with id 7 keeps it,
  // and one without gets 10000001. Tile ids are not compared with instance ids.
  int32_t tiles = AssignIds(res, options.room_files, "tiles", &CRoom::tiles, 1, kTileIdBase);
  CheckLast("last_tile_id", res.last_tile_id, tiles, options.last_tile_id_given);
  if (!options.last_tile_id_given) res.last_tile_id = std::max(tiles, kTileIdBase);
  CompleteRoomOrder(res);
}

}  // namespace ludora::pack
