// The event performer: every event of every instance runs through here. It
// finds the event on the object or its nearest ancestor, sets the event
// context (event_object, event_type, event_number, event_action) for the
// time the actions run, and restores it afterwards.
#pragma once

#include "script/host.h"
#include "world/actions.h"
#include "world/event_codes.h"

namespace ludora {

class CInstance;
class GameContext;
class World;

// Where an event was found: its actions and the object that has them.
struct FoundEvent {
  const ActionListPtr* actions = nullptr;
  int object = -1;
  explicit operator bool() const { return actions != nullptr; }
};

// The event of `object` or of its nearest ancestor. A collision event that
// is not found that way is also looked for against each ancestor of the
// other object (number), nearest first, along the whole chain of `object`.
// Types outside 0..11 and negative numbers find nothing.
FoundEvent FindEvent(const World& world, int object, int type, int number);

// When the room request is "carry on" and self exists, the event of self's
// own object.
void PerformEvent(GameContext& game, CInstance* self, CInstance* other, int type, int number);
// The event found from `object` runs on self (with other).
void PerformObjectEvent(GameContext& game, CInstance* self, CInstance* other, int object, int type, int number);
// The event for every active, unmarked instance (a snapshot, the `with` rule).
void PerformEventAll(GameContext& game, int type, int number);

// Runs a list of actions with this event context, restoring the previous
// context afterwards. Time-line moments run through here with the time
// line's index as the object, kTimeLineEvent as the type and the moment's
// step as the number. The list stays alive while it runs.
void PerformActions(GameContext& game, ActionListPtr actions, CInstance* self, CInstance* other,
                    const EventContext& context);

}  // namespace ludora
