/*
 * Answers which target an instance would hit at a given position, or which one meets a shape. Both
 * public searches bring the spatial index up to date, then hand First a region and an exact test.
 * First looks a single id up directly; for other targets Collect gathers the instances whose boxes
 * overlap the region and sorts them, and the first to pass the test is the answer.
 */
#include "world/collision_queries.h"

#include <algorithm>
#include <vector>

#include "script/instance.h"
#include "script/instance_set.h"
#include "shell/context.h"
#include "world/collision.h"
#include "world/instance_state.h"
#include "world/spatial_index.h"
#include "world/world.h"

namespace ludora {
namespace {

// The limits stay inside int32_t with room for the extra pixel RegionOf adds: 1e12 becomes
// 2000000000, and then 2000000001. NaN is handled first because converting it to an integer is
// undefined.
int32_t ClampedFloor(double d) {
  if (std::isnan(d)) return 0;
  const double f = std::floor(d);
  return static_cast<int32_t>(std::clamp(f, -2e9, 2e9));
}

using Candidate = SpatialIndex::Candidate;

// What the targets name. Self and other reach the queries as their ids
// (collision_functions.cpp) or not at all.
TargetKind KindOfTargets(const Targets& t) { return KindOf(t.target, Accept::kAll | Accept::kObjects | Accept::kIds); }

// An object target also accepts instances whose object is in its family. Entries with a negative
// object index are refused before the family is looked up.
bool Eligible(const World& world, const SpatialIndex::Entry& e, const Targets& t, TargetKind kind) {
  const CInstance& inst = *e.inst;
  if (!inst.Alive() || &inst == t.skip || (t.solid_only && !inst.solid)) return false;
  if (kind == TargetKind::kAll) return true;
  return kind == TargetKind::kObject && e.object >= 0 && world.InFamily(e.object, t.target);
}

// The targets whose box overlaps `region`, in list order.
void Collect(World& world, const Rect& region, const Targets& t, TargetKind kind, std::vector<Candidate>& out) {
  out.clear();
  SpatialIndex& index = SpatialIndexOf(world);
  index.ForEachOverlapping(region, [&](const SpatialIndex::Entry& e) {
    if (Eligible(world, e, t, kind)) out.push_back({e.inst->list_order, e.inst});
  });
  // With fewer than two there is no order to settle, so neither the new keys nor the sort are
  // needed.
  if (out.size() < 2) return;
  if (kind == TargetKind::kAll) {
    // The active list's order, which a depth sort may have changed.
    for (Candidate& c : out) c.key = index.ActivePosition(world, *c.inst);
  }
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
}

// Expects the index to be in step with the world already; both callers call Sync before coming
// here.
template <class Test>
CInstance* First(World& world, const Rect& region, const Targets& t, Test&& test) {
  const TargetKind kind = KindOfTargets(t);
  if (kind == TargetKind::kId) {
    // A single instance: no search at all.
    CInstance* inst = InstanceSet(world.Game(), nullptr, nullptr, t.target, Accept::kIds).First();
    // Eligible is not used on this path, so the skip and solid conditions are applied here.
    if (inst == nullptr || inst == t.skip || (t.solid_only && !inst->solid)) return nullptr;
    return test(*inst) ? inst : nullptr;
  }
  if (kind == TargetKind::kNone) return nullptr;
  // The tests run no game code, so one buffer serves every question.
  std::vector<Candidate>& candidates = SpatialIndexOf(world).scratch;
  Collect(world, region, t, kind, candidates);
  for (const Candidate& c : candidates)
    if (test(*c.inst)) return c.inst;
  return nullptr;
}

}  // namespace

// Widens the range by a pixel on each side, leaving the exact decision to the shape test: 3.4 to
// 7.9 becomes 2 to 8. The corners may come in either order.
Rect RegionOf(double x1, double y1, double x2, double y2) {
  const int32_t l = ClampedFloor(std::min(x1, x2)) - 1, r = ClampedFloor(std::max(x1, x2)) + 1;
  const int32_t t = ClampedFloor(std::min(y1, y2)) - 1, b = ClampedFloor(std::max(y1, y2)) + 1;
  return Rect{l, t, r, b};
}

CInstance* FirstCollisionAt(World& world, CInstance& self, double x, double y, const Targets& targets) {
  GameContext& game = world.Game();
  SpatialIndexOf(world).Sync(world);
  // The instance is really moved for the test, because its box and mask placement are worked out
  // from x and y. Sync comes before this, so the index does not take up the trial position, and
  // both coordinates must be restored before returning.
  const double old_x = self.x, old_y = self.y;
  self.x = x;
  self.y = y;
  CInstance* found = nullptr;
  // A collision needs a mask on both sides, so without one the search is pointless.
  if (MaskSprite(game, self) != nullptr) {
    found = First(world, BoundingBox(game, self), targets,
                  [&](const CInstance& other) { return InstancesCollide(game, self, other); });
  }
  self.x = old_x;
  self.y = old_y;
  return found;
}

bool AnyCollisionAt(World& world, CInstance& self, double x, double y, const Targets& targets) {
  return FirstCollisionAt(world, self, x, y, targets) != nullptr;
}

CInstance* FirstMeeting(World& world, const ShapeQuery& q, const Targets& targets) {
  GameContext& game = world.Game();
  SpatialIndexOf(world).Sync(world);
  auto test = [&](const CInstance& inst) {
    switch (q.shape) {
      case Shape::kPoint: return InstanceContainsPoint(game, inst, q.x1, q.y1, q.precise);
      case Shape::kRectangle: return InstanceMeetsRectangle(game, inst, q.x1, q.y1, q.x2, q.y2, q.precise);
      case Shape::kEllipse: return InstanceMeetsEllipse(game, inst, q.x1, q.y1, q.x2, q.y2, q.precise);
      default: return InstanceMeetsLine(game, inst, q.x1, q.y1, q.x2, q.y2, q.precise);
    }
  };
  const bool point = q.shape == Shape::kPoint;
  // ClampedFloor would turn NaN into 0 and search an unrelated region. A point's second corner is
  // not checked, as it plays no part.
  if (std::isnan(q.x1) || std::isnan(q.y1) || (!point && (std::isnan(q.x2) || std::isnan(q.y2)))) return nullptr;
  const Rect region = point ? RegionOf(q.x1, q.y1, q.x1, q.y1) : RegionOf(q.x1, q.y1, q.x2, q.y2);
  return First(world, region, targets, test);
}

}  // namespace ludora
