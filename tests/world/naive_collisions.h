// The collision phase written as the plain nested loops it is defined by:
// every pair of objects, every instance of the first, every instance of the
// second. The reference the indexed phase must match event for event (in
// the tests) and beat (in the benchmarks).
#pragma once

#include <utility>
#include <vector>

#include "shell/context.h"
#include "world/collision.h"
#include "world/collision_phase.h"
#include "world/performer.h"
#include "world/world.h"

namespace ludora::test {

inline std::vector<std::pair<int, int>> NaiveCollisionPairs(World& world) {
  std::vector<std::pair<int, int>> pairs;
  const int count = world.Game().res.objects.Count();
  for (int i = 0; i < count; ++i)
    for (int j = i; j < count; ++j)
      if (world.ObjectExists(i) && world.ObjectExists(j) &&
          (FindEvent(world, i, kEventCollision, j) || FindEvent(world, j, kEventCollision, i)))
        pairs.emplace_back(i, j);
  return pairs;
}

inline void NaiveCollisionEvents(World& world) {
  if (world.RoomRequest() != kRoomRequestNone) return;
  const GameContext& game = world.Game();
  for (const auto& [i, j] : NaiveCollisionPairs(world)) {
    for (size_t ai = 0; ai < world.Direct(i).size(); ++ai) {
      CInstance* a = world.Direct(i)[ai];
      if (a->marked) continue;
      for (size_t bi = i == j ? ai : 0; bi < world.Direct(j).size(); ++bi) {
        CInstance* b = world.Direct(j)[bi];
        if (!InstancesCollide(game, *a, *b)) continue;
        CollidePair(world, *a, *b);
        if (world.RoomRequest() != kRoomRequestNone) return;
      }
    }
  }
}

}  // namespace ludora::test
