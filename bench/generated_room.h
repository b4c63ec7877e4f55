// The generated game of the world benchmarks: two objects of 16 × 16 blocks,
// each with a small step event and a collision event with the other
// object, their instances spread at a constant density so that every
// instance meets about the same number of others whatever their count.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "../tests/world/code_action.h"
#include "gamefile/game_file.h"
#include "resources/sprite.h"
#include "script/functions.h"
#include "shell/context.h"
#include "world/actions.h"
#include "world/event_codes.h"

namespace ludora::bench {

inline constexpr double kAreaPerInstance = 40.0 * 40.0;  // pixels of room per instance
inline constexpr int kBlockSize = 16;

// The side of the square room for n instances.
inline int RoomSide(int n) { return static_cast<int>(std::sqrt(n * kAreaPerInstance)); }

using test::Code;

// The sprite, the two objects and a room of the given side (the game's
// first room), without instances.
inline CRoom& AddGeneratedGame(GameContext& game, int side) {
  CSprite sprite;
  TBitmap32 image;
  image.Resize(kBlockSize, kBlockSize);
  for (int y = 0; y < kBlockSize; ++y)
    for (int x = 0; x < kBlockSize; ++x) image.Pixel(x, y)[3] = 255;
  sprite.images.push_back(image);
  CreateDefaultMasks(sprite, false);
  game.res.sprites.Add("block") = sprite;

  const std::string s = std::to_string(side);
  const std::string step =
      "if (x < 0 || x > " + s + ") hspeed = -hspeed; if (y < 0 || y > " + s + ") vspeed = -vspeed;";
  for (int o = 0; o < 2; ++o) {
    CObject& obj = game.res.objects.Add(o == 0 ? "a" : "b");
    obj.sprite = 0;
    obj.events[kEventStep].resize(1);
    obj.events[kEventStep][0].actions = {Code(step)};
    obj.events[kEventCollision].resize(2);
    obj.events[kEventCollision][1 - o].actions = {Code(o == 0 ? "hspeed = -hspeed" : "vspeed = -vspeed")};
    obj.events[kEventCreate].resize(1);
    obj.events[kEventCreate][0].actions = {Code("hspeed = random(4) - 2; vspeed = random(4) - 2;")};
    obj.present[kEventCreate] = {true};
    obj.present[kEventStep] = {true};
    obj.present[kEventCollision] = {true, true};
  }
  CRoom& r = game.res.rooms.Add("room");
  r.width = r.height = side;
  game.res.room_order = {0};
  return r;
}

// The room's n instances, placed at random (the same places every run).
inline void PlaceInstances(CRoom& room, int n) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> place(0, room.width);
  for (int k = 0; k < n; ++k) room.instances.push_back({place(rng), place(rng), k % 2, 100001 + k, ""});
}

// One view of 640 × 480 over the room, shown in a port of the same size.
inline void ShowThroughView(CRoom& room) {
  room.views_enabled = true;
  CView& v = room.views[0];
  v.visible = true;
  v.view_x = v.view_y = 0;
  v.view_w = v.port_w = 640;
  v.view_h = v.port_h = 480;
}

// Resolves and compiles the events as the load sequence does.
inline void PrepareEvents(GameContext& game) {
  ResolveActionFunctions(game, {});
  if (!CompileObjectActionsStep(game)) {
    std::fprintf(stderr, "the events do not compile\n");
    std::exit(1);
  }
}

// The game as a game file that ludora plays.
inline std::filesystem::path WriteGameFile(GameContext& game, const std::filesystem::path& path) {
  CStream data;
  WriteGameData(data, game);
  std::ofstream out(path, std::ios::binary);
  out << std::string(kGameDataStart, '\0');
  out.write(reinterpret_cast<const char*>(data.Bytes().data()), static_cast<std::streamsize>(data.Size()));
  return path;
}

}  // namespace ludora::bench
