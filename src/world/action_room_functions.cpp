// The room and time-line actions: going to rooms with a transition, asking
// whether there is a room before or after, and self's time line.
#include "script/instance.h"
#include "shell/context.h"
#include "world/action_arguments.h"
#include "world/families.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

using action_detail::SetRelativeField;
using action_detail::Truth;

// The transition of the room change (argument i) and the change.
void GoWithTransition(BuiltinCall& c, int i, void (*go)(GameContext&)) {
  LoopOf(c.game).transition_kind = ArgInt(c, i);
  go(c.game);
}

void AnotherRoom(BuiltinCall& c, RValue&) {
  LoopOf(c.game).transition_kind = ArgInt(c, 1);
  GoToRoom(c.game, ArgInt(c, 0));
}
void CurrentRoom(BuiltinCall& c, RValue&) { GoWithTransition(c, 0, RestartRoom); }
void PreviousRoom(BuiltinCall& c, RValue&) { GoWithTransition(c, 0, GoToPreviousRoom); }
void NextRoom(BuiltinCall& c, RValue&) { GoWithTransition(c, 0, GoToNextRoom); }

void IfPreviousRoom(BuiltinCall& c, RValue& r) { r = Truth(RoomBefore(c.game, LoopOf(c.game).room) >= 0); }
void IfNextRoom(BuiltinCall& c, RValue& r) { r = Truth(RoomAfter(c.game, LoopOf(c.game).room) >= 0); }

// The older form: the time line from a position, running.
void SetTimeline(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  c.self->timeline_index = ArgInt(c, 0);
  c.self->timeline_position = ArgReal(c, 1);
  c.self->timeline_running = true;
}

// The time line from a position; it runs at once when argument 2 is 0, and
// loops when argument 3 is true.
void TimelineSet(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  c.self->timeline_index = ArgInt(c, 0);
  c.self->timeline_position = ArgReal(c, 1);
  c.self->timeline_running = ArgInteger(c, 2) == 0;
  c.self->timeline_loop = ArgBool(c, 3);
}

void TimelineStart(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) c.self->timeline_running = true;
}
void TimelinePause(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) c.self->timeline_running = false;
}
void TimelineStop(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  c.self->timeline_running = false;
  c.self->timeline_position = 0;
}

constexpr BuiltinFunction kFunctions[] = {
    {"action_another_room", 2, AnotherRoom},
    {"action_current_room", 1, CurrentRoom},
    {"action_previous_room", 1, PreviousRoom},
    {"action_next_room", 1, NextRoom},
    {"action_if_previous_room", 0, IfPreviousRoom},
    {"action_if_next_room", 0, IfNextRoom},
    {"action_set_timeline", 2, SetTimeline},
    {"action_timeline_set", 4, TimelineSet},
    {"action_timeline_start", 0, TimelineStart},
    {"action_timeline_pause", 0, TimelinePause},
    {"action_timeline_stop", 0, TimelineStop},
    {"action_set_timeline_position", 1, SetRelativeField<&CInstance::timeline_position>},
    {"action_set_timeline_speed", 1, SetRelativeField<&CInstance::timeline_speed>},
};

}  // namespace

BuiltinFamily ActionRoomFunctions() { return kFunctions; }

}  // namespace ludora
