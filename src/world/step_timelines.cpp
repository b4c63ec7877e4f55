// The time-line pass of the step: every instance running a time line moves
// along it by its speed and runs the moments it passes, forwards or
// backwards, looping when asked.
//
// The moments to run are found by index before any of them runs, but each
// is fetched again when its turn comes, and the walk stops when a moment
// changes the instance's time line, destroys or deactivates the instance,
// or makes a room request.
#include "resources/timeline.h"
#include "shell/context.h"
#include "world/performer.h"
#include "world/room.h"
#include "world/step.h"
#include "world/world.h"

namespace ludora {
namespace {

// The compiled actions of moment `index`, compiled on first use; null when
// there is no such moment or its actions do not compile.
ActionListPtr MomentActions(GameContext& game, int timeline, int index) {
  CTimeLine* tl = game.res.timelines.Get(timeline);
  if (tl == nullptr) return nullptr;
  const CEvent* event = MomentEvent(*tl, index);
  if (event == nullptr) return nullptr;
  auto& cached = LoopOf(game).moments[{timeline, MomentStep(*tl, index)}];
  if (cached.first != event || !cached.second) {
    ActionListPtr compiled;
    if (!CompileActions(game, event->actions, compiled)) return nullptr;
    cached = {event, compiled};
  }
  return cached.second;
}

bool RunMoment(GameContext& game, CInstance& inst, int timeline, int index) {
  World& world = WorldOf(game);
  if (!inst.Alive() || inst.timeline_index != timeline || world.RoomRequest() != kRoomRequestNone) return false;
  ActionListPtr actions = MomentActions(game, timeline, index);
  if (!actions) return true;
  const CTimeLine* tl = game.res.timelines.Get(timeline);
  const EventContext context{timeline, kTimeLineEvent, MomentStep(*tl, index), 0};
  PerformActions(game, std::move(actions), &inst, &inst, context);
  return true;
}

void Advance(GameContext& game, CInstance& inst) {
  const int timeline = inst.timeline_index;
  const CTimeLine* tl = game.res.timelines.Get(timeline);
  if (tl == nullptr || tl->moments.empty() || !inst.timeline_running || inst.timeline_speed == 0) return;
  const double speed = inst.timeline_speed;
  if (speed > 0) {
    const int a = FirstMomentFrom(*tl, inst.timeline_position);
    inst.timeline_position += speed;
    const int b = FirstMomentFrom(*tl, inst.timeline_position);
    for (int i = a; i < b; ++i)
      if (!RunMoment(game, inst, timeline, i)) return;
    tl = game.res.timelines.Get(timeline);
    if (tl == nullptr || tl->moments.empty()) return;
    if (inst.timeline_loop && inst.timeline_position > tl->moments.back().step) inst.timeline_position = 0;
  } else {
    const int a = LastMomentUpTo(*tl, inst.timeline_position);
    inst.timeline_position += speed;
    const int b = LastMomentUpTo(*tl, inst.timeline_position);
    for (int i = a; i > b; --i)
      if (!RunMoment(game, inst, timeline, i)) return;
    tl = game.res.timelines.Get(timeline);
    if (tl == nullptr || tl->moments.empty()) return;
    if (inst.timeline_loop && inst.timeline_position < 0) inst.timeline_position = tl->moments.back().step;
  }
}

// Whether any instance could advance: most games have few time lines, and
// many have none.
bool AnyMoments(const GameContext& game) {
  for (int t = 0; t < game.res.timelines.Count(); ++t) {
    const CTimeLine* tl = game.res.timelines.Get(t);
    if (tl != nullptr && !tl->moments.empty()) return true;
  }
  return false;
}

}  // namespace

void RunTimeLines(GameContext& game) {
  if (!AnyMoments(game)) return;
  World& world = WorldOf(game);
  InstanceSnapshot snapshot(world, kAll);
  const auto& list = snapshot.List();
  for (size_t n = 0; n < list.size(); ++n) {
    if (world.RoomRequest() != kRoomRequestNone) return;
    FetchAhead(list, n);
    if (list[n]->Alive()) Advance(game, *list[n]);
  }
}

}  // namespace ludora
