// The collision phase. Its order is the one of the plain nested loops: for
// each pair (i, j), for each instance a in i's direct list, for each b in
// j's direct list (from a's place on when i = j) colliding with a. Events
// move instances while the phase runs, and later tests see them where they
// are now; so instead of testing every b, the phase asks the spatial index
// for the b's near a, takes the first in list order, and asks again after
// each collision, from the next place on. The first question for each a is
// answered from candidates found for all instances at once
// (collision_candidates.h), plus the instances moved since.
#include "world/collision_phase.h"

#include <algorithm>

#include "script/instance.h"
#include "shell/context.h"
#include "world/collision.h"
#include "world/collision_candidates.h"
#include "world/instance_state.h"
#include "world/motion.h"
#include "world/path_following.h"
#include "world/performer.h"
#include "world/spatial_index.h"
#include "world/world.h"

namespace ludora {
namespace {

void GoBack(CInstance& inst) {
  inst.x = inst.xprevious;
  inst.y = inst.yprevious;
  inst.path_position = inst.path_positionprevious;
}

void MoveOnce(GameContext& game, CInstance& inst) {
  AdvancePath(game, inst);  // the end of the path is not reported here
  inst.x += inst.hspeed;
  inst.y += inst.vspeed;
}

std::vector<std::pair<int, int>> BuildPairs(const World& world) {
  std::vector<std::pair<int, int>> pairs;
  const int count = world.Game().res.objects.Count();
  for (int j = 0; j < count; ++j) {
    if (!world.ObjectExists(j)) continue;
    // Objects with an event against j or one of its ancestors.
    for (int q = j, steps = 0; q >= 0 && steps <= count; q = world.ParentOf(q), ++steps)
      for (int i : world.ObjectsWithEvent(kEventCollision, q))
        if (world.ObjectExists(i)) pairs.emplace_back(std::min(i, j), std::max(i, j));
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

// The first of `candidates` (keyed by place in the direct list) that
// collides with a, taken in list order; `after` becomes its place.
// The boxes are the index's, which it has just brought up to date.
CInstance* FirstColliding(GameContext& game, CInstance& a, const Rect& box, auto& candidates, int& after) {
  if (candidates.size() > 1)
    std::sort(candidates.begin(), candidates.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
  for (const auto& c : candidates) {
    if (!InstancesCollide(game, a, box, *c.inst, c.box)) continue;
    after = static_cast<int>(c.key);
    return c.inst;
  }
  return nullptr;
}

// The first b in j's direct list after place `after` colliding with a;
// `after` becomes its place.
CInstance* NextCollision(World& world, CInstance& a, int j, int& after) {
  GameContext& game = world.Game();
  SpatialIndex& index = SpatialIndexOf(world);
  index.Sync(world);
  auto& candidates = index.scratch;
  candidates.clear();
  const int32_t slot = index.SlotOf(&a);
  const Rect box = slot >= 0 ? index.Entries()[static_cast<size_t>(slot)].box : BoundingBox(game, a);
  index.ForEachOverlapping(box, [&](const SpatialIndex::Entry& e) {
    if (e.object == j && e.direct_pos > after)
      candidates.push_back({static_cast<uint64_t>(e.direct_pos), e.inst, e.box});
  });
  return FirstColliding(game, a, box, candidates, after);
}

// As NextCollision, from the candidates found in bulk while a's box is
// the one they were found with (found afresh when too many boxes moved).
CInstance* NextCandidate(World& world, CollisionCandidates& bulk, CInstance& a, int ai, int i, int j,
                         int& after) {
  GameContext& game = world.Game();
  SpatialIndex& index = SpatialIndexOf(world);
  index.Sync(world);
  if (!bulk.Current(index)) bulk.Build(index, i, j);
  // An entry that has not moved since the candidates were found still
  // names the instance, object, place and box it had then.
  if (!bulk.Knows(ai)) return NextCollision(world, a, j, after);
  const int32_t slot = bulk.SlotAt(ai);
  if (slot < 0 || a.index_slot != slot || index.MovedSince(slot)) return NextCollision(world, a, j, after);
  auto& candidates = index.scratch;
  candidates.clear();
  const auto& entries = index.Entries();
  for (const auto& c : bulk.Of(ai))
    if (c.pos > after && !index.MovedSince(c.slot))
      candidates.push_back({static_cast<uint64_t>(c.pos), c.inst, entries[static_cast<size_t>(c.slot)].box});
  const Rect box = entries[static_cast<size_t>(slot)].box;
  if (!index.Moved().empty()) {
    for (int32_t m : index.Moved()) {
      const SpatialIndex::Entry& e = entries[static_cast<size_t>(m)];
      if (e.object != j || e.direct_pos <= after || e.where == SpatialIndex::kInBoxless) continue;
      if (e.box.left <= box.right && box.left <= e.box.right && e.box.top <= box.bottom && box.top <= e.box.bottom)
        candidates.push_back({static_cast<uint64_t>(e.direct_pos), e.inst, e.box});
    }
  }
  return FirstColliding(game, a, box, candidates, after);
}

bool HasMask(const GameContext& game, const CInstance& inst) {
  const CSprite* s = MaskSprite(game, inst);
  return s != nullptr && !s->images.empty() && !s->masks.empty();
}

}  // namespace

const std::vector<std::pair<int, int>>& CollisionPairs(World& world) {
  SpatialIndex& index = SpatialIndexOf(world);
  const int objects = world.Game().res.objects.Count();
  if (index.pairs_version != world.EventListsVersion() || index.pairs_objects != objects) {
    index.pairs = BuildPairs(world);
    index.pairs_version = world.EventListsVersion();
    index.pairs_objects = objects;
  }
  return index.pairs;
}

void CollidePair(World& world, CInstance& a, CInstance& b) {
  GameContext& game = world.Game();
  if (a.solid || b.solid) {
    GoBack(a);
    GoBack(b);
  }
  PerformEvent(game, &a, &b, kEventCollision, b.object_index);
  PerformEvent(game, &b, &a, kEventCollision, a.object_index);
  if (a.solid || b.solid) {
    MoveOnce(game, a);
    MoveOnce(game, b);
    if (InstancesCollide(game, a, b)) {
      GoBack(a);
      GoBack(b);
    }
  }
  world.touches.Reached(&a);
  world.touches.Reached(&b);
}

void PerformCollisionEvents(World& world) {
  GameContext& game = world.Game();
  if (world.RoomRequest() != kRoomRequestNone) return;
  const auto pairs = CollisionPairs(world);  // a copy: events may change the lists
  if (pairs.empty()) return;
  SpatialIndex& index = SpatialIndexOf(world);
  index.Sync(world, true);
  CollisionCandidates& candidates = index.candidates;
  for (const auto& [i, j] : pairs) {
    index.Sync(world);
    candidates.Build(index, i, j);
    for (size_t ai = 0; ai < world.Direct(i).size(); ++ai) {
      CInstance* a = world.Direct(i)[ai];
      FetchAhead(world.Direct(i), ai);
      candidates.Fetch(static_cast<int32_t>(ai) + 2);
      // Without a mask a collides with nothing, and nothing else happens
      // while its turn lasts.
      if (a->marked || !HasMask(game, *a)) continue;
      int after = i == j ? static_cast<int>(ai) - 1 : -1;
      for (;;) {
        CInstance* b = NextCandidate(world, candidates, *a, static_cast<int>(ai), i, j, after);
        if (b == nullptr) break;
        CollidePair(world, *a, *b);
        if (world.RoomRequest() != kRoomRequestNone) return;
      }
    }
  }
}

}  // namespace ludora
