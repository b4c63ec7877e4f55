// Creating, copying, changing and destroying instances with their events.
#pragma once

namespace ludora {

class CInstance;
class GameContext;

// A new instance of a valid object at (x, y); its create event runs at
// once with self = other = the new instance.
CInstance& CreateInstance(GameContext& game, int object, double x, double y);
// The same, with its speed and direction set before the create event.
CInstance& CreateMovingInstance(GameContext& game, int object, double x, double y, double speed, double direction);
// A new instance of self's object with self's state and a new id; its
// create event runs when `perform_create`.
CInstance& CopyInstance(GameContext& game, CInstance& self, bool perform_create);
// Self's destroy event, then self is marked. An instance already marked, or
// whose destroy event is running, is only marked: destroying itself from
// its own destroy event does not run that event again.
void DestroyInstance(GameContext& game, CInstance& self);
// Self becomes an instance of a valid object: with `perform`, self's
// destroy event runs first; a new instance takes self's state and id and
// the object's defaults; self is marked; with `perform`, the new instance's
// create event runs. The rest of the calling event goes on with the old,
// marked self.
CInstance& ChangeInstance(GameContext& game, CInstance& self, int object, bool perform);
// Every instance whose mask holds the point now is destroyed, or changed
// into a valid object; instances changed or destroyed on the way are
// skipped when reached.
void DestroyAtPosition(GameContext& game, double x, double y);
void ChangeAtPosition(GameContext& game, double x, double y, int object, bool perform);

}  // namespace ludora
