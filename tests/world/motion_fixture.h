// Worlds with sprites, paths and a step made of the motion and collision
// passes, for the motion and collision tests.
#pragma once

#include <string>
#include <vector>

#include "resources/resources_support.h"
#include "world/motion.h"
#include "world/world_fixture.h"

namespace ludora::test {

class MotionTest : public WorldTest {
 protected:
  // A solid block sprite of w × h pixels with its origin at the top left.
  int AddBlockSprite(int w, int h, int ox = 0, int oy = 0) {
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '#'));
    game->res.sprites.Add("s" + std::to_string(game->res.sprites.Count())) = Sprite({rows}, ox, oy);
    return game->res.sprites.Count() - 1;
  }
  int AddObjectWithSprite(const std::string& name, int sprite, bool solid = false, int parent = -1) {
    const int o = AddObject(name, parent);
    game->res.objects.Get(o)->sprite = sprite;
    game->res.objects.Get(o)->solid = solid;
    return o;
  }
  int AddPath(std::vector<PathPoint> points, bool closed = false, int kind = 0) {
    CPath& p = game->res.paths.Add("p" + std::to_string(game->res.paths.Count()));
    p.points = std::move(points);
    p.closed = closed;
    p.kind = kind;
    return game->res.paths.Count() - 1;
  }
  // The motion part of a step: previous positions, motion, collisions.
  void Step() {
    for (const auto& inst : world.Active()) {
      inst->xprevious = inst->x;
      inst->yprevious = inst->y;
      inst->path_positionprevious = inst->path_position;
    }
    MoveInstances(world);
    PerformCollisionEvents(world);
  }
};

}  // namespace ludora::test
