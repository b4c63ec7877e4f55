/*
 * Loads a game file into a context of its own and prints a plain-text description of it.
 * RunInfoMode does the loading and the writing, while DescribeGame builds the whole text from the
 * header, the settings and the resource tables, using the small helpers for flags, scaling, counts
 * and the first room. DescribeGame only reads the GameFile, so it must be given one that has
 * already been loaded.
 */
#include "app/info_mode.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <sstream>

#include "shell/context.h"
#include "shell/loader.h"
#include "shell/runner.h"
#include "world/room.h"

namespace ludora {
namespace {

const char* YesNo(bool value) { return value ? "yes" : "no"; }

template <typename T>
int Present(const ResourceTable<T>& table) {
  // Count() is only the upper bound of the indices: with five slots of which 1 and 3 hold nothing,
  // the result is 3.
  int n = 0;
  for (int i = 0; i < table.Count(); ++i) n += table.Exists(i) ? 1 : 0;
  return n;
}

// The scaling setting as the player reads it.
std::string ScalingText(int32_t scaling) {
  // The sign picks the case: -1 keeps the aspect ratio, 0 stretches, and 150 reads "150%".
  if (scaling < 0) return "keep aspect ratio";
  if (scaling == 0) return "stretch";
  return std::to_string(scaling) + "%";
}

// The first room of the room order, if it exists.
const CRoom* FirstRoom(const GameFile& game) {
  for (int32_t index : game.res.room_order) {
    // An index without a room is passed over: with the order 3, 7 and no room 3, room 7 is
    // returned. An empty order gives null.
    if (const CRoom* room = game.res.rooms.Get(index)) return room;
  }
  return nullptr;
}

}  // namespace

std::string DescribeGame(const GameFile& game) {
  std::ostringstream out;
  const Settings& s = game.settings;
  const GameResources& res = game.res;
  out << "game id: " << game.header.game_id << "\n"
      << "format version: " << kGameVersion << "\n"
      << "debug mode: " << YesNo(game.header.debug_mode) << "\n"
      << "full screen: " << YesNo(s.FullScreen) << "\n"
      << "scaling: " << ScalingText(s.Scaling) << "\n"
      << "interpolation: " << YesNo(s.Interpolate) << "\n"
      << "sizeable: " << YesNo(s.Sizeable) << "\n";
  if (const CRoom* room = FirstRoom(game)) {
    const RegionSize size = RoomRegion(*room, INT_MAX, INT_MAX);
    out << "size: " << size.width << "x" << size.height << "\n"
        << "room speed: " << room->speed << "\n";
  } else {
    // Without a room there is no speed either, so the "room speed" line is missing from the
    // output.
    out << "size: no room\n";
  }
  out << "sprites: " << Present(res.sprites) << "\n"
      << "sounds: " << Present(res.sounds) << "\n"
      << "backgrounds: " << Present(res.backgrounds) << "\n"
      << "paths: " << Present(res.paths) << "\n"
      << "scripts: " << Present(res.scripts) << "\n"
      << "fonts: " << Present(res.fonts) << "\n"
      << "time lines: " << Present(res.timelines) << "\n"
      << "objects: " << Present(res.objects) << "\n"
      << "rooms: " << Present(res.rooms) << "\n"
      << "included files: " << res.included_files.size() << "\n"
      << "extension packages: " << res.extensions.size() << "\n";
  return out.str();
}

int RunInfoMode(const std::string& path) {
  // The context is large; keep it off the stack. Nothing is wired: only the
  // file is read.
  auto game = std::make_unique<GameContext>();
  // A failed load returns before any of the description is written.
  if (!LoadGame(*game, path)) return kExitStartFailed;
  const std::string text = DescribeGame(*game);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace ludora
