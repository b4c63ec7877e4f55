/*
 * Finds the action list for an event by walking the object's ancestors and runs it on an instance,
 * with the world's event context swapped in for the duration. PerformEvent and PerformEventAll
 * both go through PerformObjectEvent, which asks FindEvent for the list and passes a copied
 * pointer to PerformActions. FindEvent keeps its latest answers in a small memo held by the world.
 * Only PerformEvent refuses to run while a room request is pending.
 */
#include "world/performer.h"

#include <chrono>

#include "shell/context.h"
#include "world/action_runner.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

// The step count bounds the walk should the parents form a cycle: with 3 objects at most 4 links
// are looked at.
FoundEvent FindInChain(const World& world, int object, int type, int number) {
  const ObjectEvents& events = world.Events();
  const int limit = world.Game().res.objects.Count();
  for (int o = object, steps = 0; world.ObjectExists(o) && steps <= limit; o = world.ParentOf(o), ++steps) {
    if (const ActionListPtr* actions = events.Find(o, type, number)) return FoundEvent{actions, o};
  }
  return {};
}

bool ValidEvent(int type, int number) { return type >= 0 && type < kEventTypes && number >= 0; }

FoundEvent FindEventInChains(const World& world, int object, int type, int number) {
  if (!ValidEvent(type, number)) return {};
  // The exact pair is tried along the whole chain first, so an inherited collision with the other
  // object itself wins over the object's own collision with that object's parent.
  FoundEvent found = FindInChain(world, object, type, number);
  if (found || type != kEventCollision || !world.ObjectExists(number)) return found;
  // A collision declared against an ancestor of the other object.
  const int limit = world.Game().res.objects.Count();
  for (int p = world.ParentOf(number), steps = 0; p >= 0 && steps <= limit; p = world.ParentOf(p), ++steps) {
    found = FindInChain(world, object, type, p);
    if (found) return found;
  }
  return {};
}

}  // namespace

FoundEvent FindEvent(const World& world, int object, int type, int number) {
  const uint64_t events = world.Events().Version();
  const int lists = world.EventListsVersion(), objects = world.Game().res.objects.Count();
  // An entry counts only while both versions and the object count are unchanged, since its actions
  // pointer refers into the event tables. Misses are remembered too, with null actions.
  for (const World::EventMemo& m : world.event_memo)
    if (m.object == object && m.type == type && m.number == number && m.events == events && m.lists == lists &&
        m.objects == objects)
      return FoundEvent{m.actions, m.found_object};
  const FoundEvent found = FindEventInChains(world, object, type, number);
  World::EventMemo& m = world.event_memo[world.event_memo_next];
  // Flips between slots 0 and 1, so the older answer is overwritten.
  world.event_memo_next ^= 1;
  m = World::EventMemo{object, type, number, events, lists, objects, found.actions, found.object};
  return found;
}

void PerformActions(GameContext& game, ActionListPtr actions, CInstance* self, CInstance* other,
                    const EventContext& context) {
  if (!actions) return;
  World& world = WorldOf(game);
  // Saved by value because actions can perform further events: each nested call puts back the
  // context of the call around it.
  const EventContext saved = world.Event();
  world.Event() = context;
  ++world.performing;
  world.touches.BeginFrame(self, other);
  if (const auto& timed = LoopOf(game).hooks.event_timed) [[unlikely]] {
    const auto start = std::chrono::steady_clock::now();
    // The measured time includes events performed from within these actions, and the hook is
    // called before the outer context returns.
    ActionRunner(game, *actions, self, other).Run();
    timed(game, context, std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  } else {
    ActionRunner(game, *actions, self, other).Run();
  }
  world.touches.EndFrame();
  --world.performing;
  world.Event() = saved;
}

void PerformObjectEvent(GameContext& game, CInstance* self, CInstance* other, int object, int type, int number) {
  if (self == nullptr) return;
  const FoundEvent found = FindEvent(WorldOf(game), object, type, number);
  if (!found) return;
  // A copy of the pointer keeps the actions alive should the event be
  // cleared or replaced while it runs.
  ActionListPtr actions = *found.actions;
  PerformActions(game, std::move(actions), self, other, EventContext{found.object, type, number, 0});
}

void PerformEvent(GameContext& game, CInstance* self, CInstance* other, int type, int number) {
  World& world = WorldOf(game);
  if (world.RoomRequest() != kRoomRequestNone || self == nullptr) return;
  PerformObjectEvent(game, self, other, self->object_index, type, number);
}

void PerformEventAll(GameContext& game, int type, int number) {
  World& world = WorldOf(game);
  InstanceSnapshot snapshot(world, kAll);
  // Room requests are not tested between instances, so one that asks for another room does not
  // keep the rest from getting the event. An instance that an earlier one's actions ended is
  // skipped.
  for (CInstance* inst : snapshot.List()) {
    if (!inst->Alive()) continue;
    PerformObjectEvent(game, inst, inst, inst->object_index, type, number);
  }
}

}  // namespace ludora
