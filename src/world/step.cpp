/*
 * Carries a running game through one step: special keys first, then step events, time lines,
 * alarms, input events, motion, edge and collision events, and last drawing, scrolling and
 * animation. RunStep sets that order. The window, input and drawing work goes through hooks in the
 * loop state, and an unset hook is skipped. A pending room request is the shared stop signal: the
 * walks over objects with an event end early, and RunStep leaves before drawing.
 */
#include "world/step.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "resources/triggers.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/event_codes.h"
#include "world/input.h"
#include "world/instance_state.h"
#include "world/motion.h"
#include "world/performer.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

void Run(GameContext& game, const LoopHooks::Action& hook) {
  if (hook) hook(game);
}
bool Ask(GameContext& game, const LoopHooks::Query& hook) { return hook && hook(game); }

bool Carrying(const World& world) { return world.RoomRequest() == kRoomRequestNone; }

// Calls f(instance) for the alive instances of every object in the list of
// (type, number), objects ascending, each object's direct list as it was
// when its walk began. The list is looked up again for every object, as
// events may add events to objects meanwhile. Stops once a room request
// is made.
template <class F>
void ForEachWithEvent(World& world, int type, int number, F&& f) {
  for (size_t k = 0;; ++k) {
    // The reference is read only before this object's events run, since an event may change the
    // list behind it.
    const std::vector<int>& objects = world.ObjectsWithEvent(type, number);
    if (k >= objects.size() || !Carrying(world)) return;
    InstanceSnapshot snapshot(world, world.Direct(objects[k]));
    const auto& list = snapshot.List();
    for (size_t n = 0; n < list.size(); ++n) {
      if (!Carrying(world)) return;
      FetchAhead(list, n);
      // Tested right before the call, because an event earlier in the walk may have ended this
      // instance.
      if (list[n]->Alive()) f(*list[n]);
    }
  }
}

// Every active instance in list order as it was when the walk began.
template <class F>
void ForEachActive(World& world, F&& f) {
  // Unlike ForEachWithEvent, this walk goes on to its end even when a room request is made on the
  // way.
  InstanceSnapshot snapshot(world, kAll);
  const auto& list = snapshot.List();
  for (size_t n = 0; n < list.size(); ++n) {
    FetchAhead(list, n);
    if (list[n]->Alive()) f(*list[n]);
  }
}

// A missing condition, a runtime error (reported first) and a result that is not a real all count
// as false. Reals are true from 0.5 up, so 0.4 fails and 0.5 holds.
bool ConditionHolds(GameContext& game, int trigger, CInstance& inst) {
  const CCode* condition = TriggerCondition(game, trigger);
  if (condition == nullptr) return false;
  RValue result;
  if (!RunCode(game, *condition, &inst, &inst, result)) {
    HandleError(game, "ERROR in trigger " + TriggerName(game, trigger) + "\r\n" + TakeError(*game.script), false);
    return false;
  }
  return result.IsReal() && result.Real() >= 0.5;
}

// The trigger's index is also its event number. Each condition is evaluated just before that
// instance's event, so it sees what the events of earlier instances changed.
void PerformTriggers(GameContext& game, int moment) {
  World& world = WorldOf(game);
  for (int t = 0; t < TriggerCount(game) && Carrying(world); ++t) {
    const CTrigger* trigger = GetTrigger(game, t);
    if (trigger == nullptr || trigger->moment != moment) continue;
    ForEachWithEvent(world, kEventTrigger, t, [&](CInstance& inst) {
      if (ConditionHolds(game, t, inst)) PerformEvent(game, &inst, &inst, kEventTrigger, t);
    });
  }
}

// The first "screenshot<n>.png" from 100 upwards that does not exist yet.
std::string FreeScreenshotName() {
  for (int n = 100;; ++n) {
    std::string name = "screenshot" + std::to_string(n) + ".png";
    std::error_code ec;
    // With the error code nothing is thrown; a failed check reads as "does not exist" and ends the
    // search with this name.
    if (!std::filesystem::exists(name, ec)) return name;
  }
}

// Whether the instance is outside, or crosses the edge of, the rectangle
// (left, top) - (right, bottom). Without a sprite or mask only its
// position counts.
enum class Edge { kOutside, kCrossing };
bool PastEdge(GameContext& game, const CInstance& inst, Edge edge, double left, double top, double right,
              double bottom) {
  if (MaskSprite(game, inst) == nullptr)
    return inst.x < left || inst.x > right || inst.y < top || inst.y > bottom;
  const Rect box = BoundingBox(game, inst);
  // Touching the edge is not yet outside: with right = 640, a box whose left is 640 only crosses,
  // while one at 641 is outside and also passes the crossing test below.
  if (edge == Edge::kOutside) return box.right < left || box.left > right || box.bottom < top || box.top > bottom;
  return box.left < left || box.right > right || box.top < top || box.bottom > bottom;
}

// Two separate walks, so the boundary test uses the positions that the outside events left behind.
void PerformEdgeEvents(GameContext& game, int outside, int boundary, double left, double top, double right,
                       double bottom) {
  World& world = WorldOf(game);
  ForEachWithEvent(world, kEventOther, outside, [&](CInstance& inst) {
    if (PastEdge(game, inst, Edge::kOutside, left, top, right, bottom))
      PerformEvent(game, &inst, &inst, kEventOther, outside);
  });
  ForEachWithEvent(world, kEventOther, boundary, [&](CInstance& inst) {
    if (PastEdge(game, inst, Edge::kCrossing, left, top, right, bottom))
      PerformEvent(game, &inst, &inst, kEventOther, boundary);
  });
}

int ImageCount(GameContext& game, const CInstance& inst) {
  const CSprite* sprite = game.res.sprites.Get(inst.sprite_index);
  return sprite != nullptr ? static_cast<int>(sprite->images.size()) : 0;
}

}  // namespace

void HandleSpecialKeys(GameContext& game) {
  const Settings& s = game.settings;
  LoopHooks& hooks = LoopOf(game).hooks;
  InputState& input = InputOf(game);
  const int key = input.lastkey;
  if (key == 0) return;
  const std::string save_file = "_save" + std::to_string(game.header.game_id) + ".sav";
  // Clearing lastkey keeps the same press from being handled again in the next step. A key whose
  // setting is off is left in place for the game.
  auto consume = [&] { input.lastkey = 0; };
  if (key == kKeyF1 && s.F1GameInfo) {
    consume();
    Run(game, hooks.show_game_info);
    Run(game, hooks.clear_input);
  } else if (key == kKeyEscape && s.EscEndsGame) {
    consume();
    // With the request pending, the rest of this step performs no step, alarm or collision events.
    WorldOf(game).SetRoomRequest(kRoomRequestEnd);
  } else if (key == kKeyF4 && s.F4FullScreen) {
    consume();
    Run(game, hooks.toggle_full_screen);
  } else if (key == kKeyF5 && s.F5SaveF6Load) {
    consume();
    if (hooks.save_game) hooks.save_game(game, save_file);
  } else if (key == kKeyF6 && s.F5SaveF6Load) {
    consume();
    if (hooks.load_game) hooks.load_game(game, save_file);
  } else if (key == kKeyF9 && s.F9Screenshot) {
    consume();
    if (hooks.save_screenshot) hooks.save_screenshot(game, FreeScreenshotName());
  }
}

// An empty accept takes every instance; otherwise it is asked right before each event, not for the
// whole list beforehand.
void PerformListedEvent(GameContext& game, int type, int number, const std::function<bool(CInstance&)>& accept) {
  ForEachWithEvent(WorldOf(game), type, number, [&](CInstance& inst) {
    if (!accept || accept(inst)) PerformEvent(game, &inst, &inst, type, number);
  });
}

void PressCloseButton(GameContext& game) {
  LoopHooks& hooks = LoopOf(game).hooks;
  if (Ask(game, hooks.info_showing)) {
    Run(game, hooks.close_info);
  } else if (!game.settings.CloseAsEsc) {
    PerformEventAll(game, kEventOther, kOtherCloseButton);
  } else {
    Run(game, hooks.hold_escape);
    InputOf(game).key = kKeyEscape;
    // HandleSpecialKeys reads lastkey, so the game ends by this route only if EscEndsGame is set
    // as well.
    InputOf(game).lastkey = kKeyEscape;
  }
}

void SavePreviousPositions(GameContext& game) {
  // The list itself is walked without a snapshot, as no event runs inside this loop.
  const auto& active = WorldOf(game).Active();
  for (size_t n = 0; n < active.size(); ++n) {
    FetchAhead(active, n);
    CInstance* inst = active[n].get();
    inst->xprevious = inst->x;
    inst->yprevious = inst->y;
    inst->path_positionprevious = inst->path_position;
  }
}

void PerformStepEvents(GameContext& game, int moment) {
  PerformTriggers(game, moment);
  ForEachWithEvent(WorldOf(game), kEventStep, moment,
                   [&](CInstance& inst) { PerformEvent(game, &inst, &inst, kEventStep, moment); });
}

void RunAlarms(GameContext& game) {
  World& world = WorldOf(game);
  for (int i = 0; i < kAlarmCount && Carrying(world); ++i) {
    ForEachWithEvent(world, kEventAlarm, i, [&](CInstance& inst) {
      // Negative means off. An alarm set to 2 goes to 1, then to 0 and fires; if not set again it
      // drops to -1 in the next step and rests there. An event that sets a higher-numbered alarm
      // has it counted down in this same step, if the object has an event for it.
      if (inst.alarm[i] < 0) return;
      if (--inst.alarm[i] == 0) PerformEvent(game, &inst, &inst, kEventAlarm, i);
    });
  }
}

void PerformOutsideEvents(GameContext& game) {
  const CRoom& room = CurrentRoom(game).data;
  PerformEdgeEvents(game, kOtherOutside, kOtherBoundary, 0, 0, room.width, room.height);
  if (!room.views_enabled) return;
  for (int v = 0; v < kRoomViewCount; ++v) {
    const CView& view = CurrentRoom(game).data.views[v];
    if (!view.visible) continue;
    // Copied before the events run, so both walks use the same rectangle even if an event moves
    // the view.
    const double left = view.view_x, top = view.view_y;
    PerformEdgeEvents(game, kOtherOutsideView0 + v, kOtherBoundaryView0 + v, left, top, left + view.view_w,
                      top + view.view_h);
  }
}

void ScrollBackgrounds(GameContext& game) {
  for (CBack& layer : CurrentRoom(game).data.backgrounds) {
    layer.x += layer.hspeed;
    layer.y += layer.vspeed;
  }
}

void AnimateInstances(GameContext& game) {
  World& world = WorldOf(game);
  ForEachActive(world, [&](CInstance& inst) {
    inst.image_index += inst.image_speed;
    const int count = ImageCount(game, inst);
    if (std::floor(inst.image_index) >= count) {
      // Subtracting keeps the fraction: with 4 images, 3.75 plus a speed of 0.5 gives 4.25 and
      // wraps to 0.25. The event already sees the wrapped index.
      inst.image_index -= count;
      PerformEvent(game, &inst, &inst, kEventOther, kOtherAnimationEnd);
    }
  });
}

void RunStep(GameContext& game) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  LoopHooks& hooks = loop.hooks;
  if (Ask(game, hooks.step_frozen)) return;
  HandleSpecialKeys(game);
  // Comes after the special keys, so one already pressed still works while the window is inactive.
  if (Ask(game, hooks.window_inactive)) Run(game, hooks.clear_input);
  // Must precede all events and motion, or the previous positions would already hold this step's
  // changes.
  SavePreviousPositions(game);

  PerformStepEvents(game, kStepBegin);
  if (Carrying(world)) RunTimeLines(game);
  if (Carrying(world)) RunAlarms(game);
  if (Carrying(world)) Run(game, hooks.keyboard_events);
  if (Carrying(world)) Run(game, hooks.joystick_events);
  if (Carrying(world)) Run(game, hooks.mouse_events);
  if (Carrying(world)) PerformStepEvents(game, kStepNormal);

  if (Carrying(world)) MoveInstances(world);
  // Needs no check here: its walks stop by themselves when a room request is pending.
  PerformOutsideEvents(game);
  if (Carrying(world)) PerformCollisionEvents(world);
  if (Carrying(world)) PerformStepEvents(game, kStepEnd);

  // A step cut short by a room request is neither drawn nor counted, and its marked instances are
  // not removed here.
  if (!Carrying(world)) return;
  Run(game, hooks.update_particles);
  world.RemoveMarked();
  if (loop.automatic_draw) Run(game, hooks.draw_room);
  // Scrolling and animation follow the drawing, so their changes first show in the next step's
  // picture.
  ScrollBackgrounds(game);
  AnimateInstances(game);
  ++loop.step_count;
  Run(game, hooks.refresh_debugger);
  Run(game, hooks.end_step_input);
}

}  // namespace ludora
