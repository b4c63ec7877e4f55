// Performing events from game code. Types outside 0..11 and negative
// numbers name no event, and inside a time-line moment there is no
// inherited event: each of these does nothing.
#include "script/number.h"
#include "world/families.h"
#include "world/performer.h"
#include "world/world.h"

namespace ludora {
namespace {

void Inherited(BuiltinCall& c, RValue&) {
  World& world = WorldOf(c.game);
  const EventContext ev = world.Event();
  if (ev.event_type < 0 || ev.event_type >= kEventTypes) return;
  if (!world.ObjectExists(ev.object_index)) return;
  const int parent = world.ParentOf(ev.object_index);
  if (parent < 0) return;
  PerformObjectEvent(c.game, c.self, c.other, parent, ev.event_type, ev.event_number);
}

void Perform(BuiltinCall& c, RValue&) { PerformEvent(c.game, c.self, c.other, ArgInt(c, 0), ArgInt(c, 1)); }

void User(BuiltinCall& c, RValue&) {
  const int n = ArgInt(c, 0);
  if (n < 0 || n > INT32_MAX - kOtherUser0) return;
  PerformEvent(c.game, c.self, c.other, kEventOther, n + kOtherUser0);
}

void PerformObject(BuiltinCall& c, RValue&) {
  PerformObjectEvent(c.game, c.self, c.other, ArgInt(c, 0), ArgInt(c, 1), ArgInt(c, 2));
}

constexpr BuiltinFunction kFunctions[] = {
    {"event_inherited", 0, Inherited},
    {"event_perform", 2, Perform},
    {"event_user", 1, User},
    {"event_perform_object", 3, PerformObject},
    {"action_inherited", 0, Inherited},
};

}  // namespace

BuiltinFamily EventFunctions() { return kFunctions; }

}  // namespace ludora
