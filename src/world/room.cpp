/*
 * Carries the game through its rooms: building or reopening a live room, running its start events,
 * and later ending it and keeping or dropping its copy. HandleRoomRequest drives this between
 * steps, calling EndRoom and then StartRoom, or the whole-game pair EndGameWorld and
 * StartGameWorld. Persistent instances cross over in loop.carried, filled by EndRoom and emptied
 * by StartRoom. The world's room request doubles as a stop signal: once code run during a start
 * sets it, the remaining start stages are skipped.
 */
#include "world/room.h"

#include <algorithm>

#include "script/code.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/instance_state.h"
#include "world/performer.h"

namespace ludora {
namespace {

void Run(GameContext& game, const LoopHooks::Action& hook) {
  if (hook) hook(game);
}

// True while nothing has asked to leave the room, end the game or load; tested between the stages
// of a room start.
bool Carrying(GameContext& game) { return WorldOf(game).RoomRequest() == kRoomRequestNone; }

// Compiles and runs a piece of creation or initialisation code; a failure
// is reported (not fatal) with `what` naming the code.
void RunPieceOfCode(GameContext& game, const std::string& text, CInstance& self, const std::string& what) {
  CCode code(text, false);
  if (!CompileCode(game, code)) {
    HandleError(game, "COMPILATION ERROR in " + what + "\r" + TakeError(*game.script), false);
    return;
  }
  RValue result;
  if (!RunCode(game, code, &self, &self, result))
    HandleError(game, "EXECUTION ERROR in " + what + "\r" + TakeError(*game.script), false);
}

// A fresh live copy of room `room`: its record and its placed instances,
// which keep the ids stored in the room. Instances of objects that do not
// exist are left out.
std::unique_ptr<LiveRoom> CopyRoom(GameContext& game, int room, std::vector<CInstance*>& placed) {
  auto live = std::make_unique<LiveRoom>();
  if (const CRoom* record = game.res.rooms.Get(room)) live->data = *record;
  World& world = WorldOf(game);
  // Empties the world first, so the new instances join an empty set.
  world.PutInstances({});
  // All instances are placed before any of their code runs, so creation code can refer to
  // instances listed later.
  for (const RoomInstance& r : live->data.instances) {
    if (!world.ObjectExists(r.object)) continue;
    CInstance& inst = world.NewInstance(r.object, r.x, r.y, r.id);
    inst.creation_code = r.creation_code;
    placed.push_back(&inst);
  }
  return live;
}

// The carried instances join the room; a stale copy with the same id (left
// behind in a persistent room) is marked first. No event runs.
void AddCarried(GameContext& game) {
  World& world = WorldOf(game);
  for (auto& carried : LoopOf(game).carried) {
    for (const auto& inst : world.Active())
      if (inst->id == carried->id) world.Mark(*inst);
    for (const auto& inst : world.Deactivated())
      if (inst->id == carried->id) world.Mark(*inst);
    // The id is kept, so references to the instance by id still hold in the new room.
    CInstance& inst = world.NewInstance(carried->object_index, carried->x, carried->y, carried->id);
    CopyInstanceState(inst, *carried);
  }
  LoopOf(game).carried.clear();
}

void RunPlacedInstances(GameContext& game, int room, const std::vector<CInstance*>& placed) {
  for (CInstance* inst : placed) {
    if (!Carrying(game)) return;
    // Code of an instance earlier in the list may have marked this one.
    if (inst->marked) continue;
    if (!inst->creation_code.empty()) {
      RunPieceOfCode(game, inst->creation_code, *inst,
                     "creation code for instance " + std::to_string(inst->id) + " in room " + RoomName(game, room));
    }
    // Creation code runs before the create event of the same instance, and each instance finishes
    // both before the next begins.
    PerformEvent(game, inst, inst, kEventCreate, 0);
  }
}

void RunRoomCreationCode(GameContext& game, int room) {
  const std::string& text = CurrentRoom(game).data.creation_code;
  if (text.empty() || !Carrying(game)) return;
  // The room's own code runs on an instance that is not in the room.
  CInstance temporary(0, 0);
  RunPieceOfCode(game, text, temporary, "creation code of room " + RoomName(game, room));
}

// Persistent, unmarked active instances are copied to the carried list
// and marked where they are.
void CarryPersistentInstances(GameContext& game) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  loop.carried.clear();
  // The originals stay in the world, marked. In a persistent room they are stored with it, which
  // is why AddCarried looks for stale copies on the way back.
  for (size_t i = 0; i < world.Active().size(); ++i) {
    CInstance& inst = *world.Active()[i];
    if (inst.marked || !inst.persistent) continue;
    auto copy = std::make_unique<CInstance>(inst.id, inst.object_index);
    CopyInstanceState(*copy, inst);
    loop.carried.push_back(std::move(copy));
    world.Mark(inst);
  }
}

void ResetGameValues(GameContext& game) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  game.script->globals.Reset();
  world.score = 0;
  world.lives = -1;
  loop.cursor_sprite = -1;
  loop.step_count = 0;
  loop.transition_kind = 0;
}

void RunLibraryInitCode(GameContext& game) {
  CInstance temporary(0, 0);
  for (const std::string& text : game.res.library_init_code) {
    if (text.empty()) continue;
    RunPieceOfCode(game, text, temporary, "library initialization code");
  }
}

}  // namespace

LoopState& LoopOf(GameContext& game) { return *WorldOf(game).loop; }

// Falls back to `outside` when no room has started, the index is beyond the table or the slot is
// empty, so callers get a valid reference in each case. EndRoom compares addresses to detect this.
LiveRoom& CurrentRoom(GameContext& game) {
  LoopState& loop = LoopOf(game);
  if (loop.room >= 0 && loop.room < static_cast<int>(loop.rooms.size()) && loop.rooms[loop.room])
    return *loop.rooms[loop.room];
  return loop.outside;
}

std::string RoomName(const GameContext& game, int room) {
  const auto& names = game.res.rooms.names;
  return room >= 0 && room < static_cast<int>(names.size()) ? names[room] : std::string();
}

int RoomOrderPosition(const GameContext& game, int room) {
  const auto& order = game.res.room_order;
  const auto it = std::find(order.begin(), order.end(), room);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// For visible ports of 640x480 at (0,0) and 320x240 at (640,0), the edges give 960x480; on an
// 800x600 display the result is 800x480. With views enabled but none visible it is 8x8.
RegionSize RoomRegion(const CRoom& room, int display_width, int display_height) {
  RegionSize size{room.width, room.height};
  if (room.views_enabled) {
    size = {8, 8};
    for (const CView& view : room.views) {
      if (!view.visible) continue;
      size.width = std::max(size.width, view.port_x + view.port_w);
      size.height = std::max(size.height, view.port_y + view.port_h);
    }
  }
  return {std::min(size.width, display_width), std::min(size.height, display_height)};
}

void StartRoom(GameContext& game, int room, bool game_start) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  LoopHooks& hooks = loop.hooks;
  // The request that led here must go first, or Carrying would be false and every start stage
  // below would be skipped.
  world.SetRoomRequest(kRoomRequestNone);
  Run(game, hooks.clear_input);
  Run(game, hooks.clear_effects);

  // Slots are made on demand: entering room 4 with 2 slots grows the table to 5, the new ones
  // null.
  if (static_cast<int>(loop.rooms.size()) <= room) loop.rooms.resize(room + 1);
  loop.room = room;
  // Taken before the slot is filled, because the creation code further down depends on it too. A
  // reopened persistent room runs no creation code and no create events.
  const bool fresh = loop.rooms[room] == nullptr;
  std::vector<CInstance*> placed;
  if (fresh) {
    loop.rooms[room] = CopyRoom(game, room, placed);
  } else {
    world.PutInstances(std::move(loop.rooms[room]->instances));
    loop.rooms[room]->instances = {};
  }
  Run(game, hooks.fit_window);
  if (game_start) Run(game, hooks.show_window);

  // Carried instances join before the placed ones run their code, so that code can find them. They
  // get no create event here.
  AddCarried(game);
  if (fresh) RunPlacedInstances(game, room, placed);
  loop.carried.clear();
  if (game_start && Carrying(game)) PerformEventAll(game, kEventOther, kOtherGameStart);
  if (fresh) RunRoomCreationCode(game, room);
  if (Carrying(game)) PerformEventAll(game, kEventOther, kOtherRoomStart);
  if (Carrying(game) && loop.automatic_draw) {
    // When a start event has already asked for another room, nothing is drawn and transition_kind
    // stays set for that next room.
    Run(game, hooks.draw_and_transition);
    loop.transition_kind = 0;
  }
}

void EndRoom(GameContext& game, bool game_end) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  Run(game, loop.hooks.capture_transition);
  world.RemoveMarked();

  const int saved = world.RoomRequest();
  // PerformEvent does nothing while a request is pending, so it is cleared for the closing events.
  // The saved one then replaces whatever they asked for: leaving for room 5, a request for room 7
  // made in the room end event is lost.
  world.SetRoomRequest(kRoomRequestNone);
  PerformEventAll(game, kEventOther, kOtherRoomEnd);
  if (game_end) PerformEventAll(game, kEventOther, kOtherGameEnd);
  // A fatal error in these events ends the game: restoring the request
  // that was saved must not undo that.
  if (world.RoomRequest() != kRoomRequestEndAfterError && !game.errors->game_ending) world.SetRoomRequest(saved);
  else world.SetRoomRequest(kRoomRequestEndAfterError);

  // Done after the closing events, so that changes they make to persistent instances are carried
  // along.
  CarryPersistentInstances(game);
  LiveRoom& live = CurrentRoom(game);
  if (&live == &loop.outside) {
    world.TakeInstances();
    return;
  }
  if (live.data.persistent) {
    live.instances = world.TakeInstances();
  } else {
    world.TakeInstances();
    // The empty slot makes the next visit fresh. `live` refers to the deleted room from here on
    // and must not be used.
    loop.rooms[loop.room].reset();
  }
}

bool StartGameWorld(GameContext& game) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  LoopHooks& hooks = loop.hooks;
  world.BuildEventLists();
  // Globals are reset before the library code runs, so values that code sets survive into the
  // first room.
  ResetGameValues(game);
  Run(game, hooks.seed_random);
  RunLibraryInitCode(game);
  if (hooks.init_extensions && !hooks.init_extensions(game)) return false;
  if (hooks.set_cursor) hooks.set_cursor(game, game.settings.ShowCursor);
  Run(game, hooks.set_display_mode);
  // Dropping all live copies makes persistent rooms start afresh too after a restart.
  loop.rooms.clear();
  loop.carried.clear();
  loop.room = -1;
  if (game.res.room_order.empty()) {
    HandleError(game, "The game has no rooms.", true);
    return false;
  }
  StartRoom(game, game.res.room_order.front(), true);
  return true;
}

void EndGameWorld(GameContext& game) {
  LoopState& loop = LoopOf(game);
  EndRoom(game, true);
  // EndRoom has just filled this list, but persistent instances do not outlive the game.
  loop.carried.clear();
  Run(game, loop.hooks.final_extensions);
  Run(game, loop.hooks.restore_display_mode);
}

void HandleRoomRequest(GameContext& game) {
  World& world = WorldOf(game);
  LoopState& loop = LoopOf(game);
  // Read once, because ending and starting rooms overwrite the world's request. If room 3's start
  // code asks for room 4, that request is still pending on return and is carried out by the next
  // call.
  const int request = world.RoomRequest();
  if (game.errors->game_ending || request == kRoomRequestEnd || request == kRoomRequestEndAfterError) {
    loop.running = false;
    return;
  }
  if (request == kRoomRequestNone) return;
  if (request == kRoomRequestRestart) {
    EndGameWorld(game);
    Run(game, loop.hooks.clear_particles);
    if (!StartGameWorld(game)) loop.running = false;
  } else if (request == kRoomRequestLoad) {
    // Cleared before loading, so the same request is not carried out again on the next pass.
    world.SetRoomRequest(kRoomRequestNone);
    Run(game, loop.hooks.clear_input);
    Run(game, loop.hooks.load_saved_game);
  } else if (request >= 0) {
    EndRoom(game, false);
    if (world.RoomRequest() == kRoomRequestEndAfterError) {
      loop.running = false;
      return;
    }
    StartRoom(game, request, false);
  } else {
    world.SetRoomRequest(kRoomRequestNone);  // no request has this value
  }
  // A fatal error while the rooms changed ends the game here too.
  if (game.errors->game_ending) loop.running = false;
}

// Drops the compiled moments of every time line, not just the changed one; each is compiled again
// when it next runs.
void ForgetTimeLineActions(GameContext& game) { LoopOf(game).moments.clear(); }

}  // namespace ludora
