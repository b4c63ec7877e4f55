// Deactivating and activating instances. The flags are set first, then the
// lists are reorganised at once: deactivated instances move to the end of
// the deactivated list, activated ones to the end of the active list.
#include "script/instance.h"
#include "script/instance_set.h"
#include "world/families.h"
#include "world/instance_state.h"
#include "world/world.h"

namespace ludora {
namespace {

// Whether the instance lies outside the region: by its position without a
// mask sprite, else by its bounding box.
bool Outside(const GameContext& game, const CInstance& inst, double left, double top, double width,
             double height) {
  if (MaskSprite(game, inst) == nullptr)
    return inst.x < left || inst.x > left + width || inst.y < top || inst.y > top + height;
  const Rect b = BoundingBox(game, inst);
  return left + width < b.left || b.right < left || b.bottom < top || top + height < b.top;
}

// Sets the flag of every instance of `list` (not marked) that `pick`
// chooses, then reorganises the lists.
template <class Pick>
void SetDeactivated(World& world, const std::vector<std::unique_ptr<CInstance>>& list, bool value, Pick&& pick) {
  for (const auto& inst : list)
    if (!inst->marked && pick(*inst)) inst->deactivated = value;
  world.ApplyActivation();
}

// Whether the instance is named by an object-or-instance value under
// `accept`. Ids are compared, not looked up: a deactivated instance is
// found by no look-up.
bool Named(const World& world, const BuiltinCall& c, const CInstance& inst, int target, Accept accept) {
  switch (KindOf(target, accept)) {
    case TargetKind::kSelf: return &inst == c.self;
    case TargetKind::kOther: return &inst == c.other;
    case TargetKind::kAll: return true;
    case TargetKind::kObject: return world.InFamily(inst.object_index, target);
    case TargetKind::kId: return inst.id == target;
    case TargetKind::kNone: break;
  }
  return false;
}

void DeactivateAll(BuiltinCall& c, RValue&) {
  World& world = WorldOf(c.game);
  const bool not_me = ArgBool(c, 0);
  SetDeactivated(world, world.Active(), true, [&](const CInstance& inst) { return !(not_me && &inst == c.self); });
}

void DeactivateObject(BuiltinCall& c, RValue&) {
  World& world = WorldOf(c.game);
  const int target = ArgInt(c, 0);
  SetDeactivated(world, world.Active(), true,
                 [&](const CInstance& i) { return Named(world, c, i, target, Accept::kAny); });
}

void DeactivateRegion(BuiltinCall& c, RValue&) {
  World& world = WorldOf(c.game);
  const double left = ArgReal(c, 0), top = ArgReal(c, 1), width = ArgReal(c, 2), height = ArgReal(c, 3);
  const bool inside = ArgBool(c, 4), not_me = ArgBool(c, 5);
  SetDeactivated(world, world.Active(), true, [&](const CInstance& inst) {
    if (not_me && &inst == c.self) return false;
    return Outside(c.game, inst, left, top, width, height) != inside;
  });
}

void ActivateAll(BuiltinCall& c, RValue&) {
  World& world = WorldOf(c.game);
  SetDeactivated(world, world.Deactivated(), false, [](const CInstance&) { return true; });
}

void ActivateObject(BuiltinCall& c, RValue&) {
  World& world = WorldOf(c.game);
  const int target = ArgInt(c, 0);
  // -1 and -2 are honoured by deactivation only.
  SetDeactivated(world, world.Deactivated(), false, [&](const CInstance& i) {
    return Named(world, c, i, target, Accept::kAll | Accept::kObjects | Accept::kIds);
  });
}

void ActivateRegion(BuiltinCall& c, RValue&) {
  World& world = WorldOf(c.game);
  const double left = ArgReal(c, 0), top = ArgReal(c, 1), width = ArgReal(c, 2), height = ArgReal(c, 3);
  const bool inside = ArgBool(c, 4);
  SetDeactivated(world, world.Deactivated(), false, [&](const CInstance& inst) {
    return Outside(c.game, inst, left, top, width, height) != inside;
  });
}

constexpr BuiltinFunction kFunctions[] = {
    {"instance_deactivate_all", 1, DeactivateAll},
    {"instance_deactivate_object", 1, DeactivateObject},
    {"instance_deactivate_region", 6, DeactivateRegion},
    {"instance_activate_all", 0, ActivateAll},
    {"instance_activate_object", 1, ActivateObject},
    {"instance_activate_region", 5, ActivateRegion},
};

}  // namespace

BuiltinFamily InstanceActivationFunctions() { return kFunctions; }

}  // namespace ludora
