// The world of one game: the instances of the current room with their
// per-object lists, instance ids, the compiled events of the objects, the
// event being performed, the room request and the few game-wide values the
// events own (score, lives, health, argument_relative).
//
// Without rooms it is room-less, as the command-line runner, the tests and
// the benchmarks use it: the same world, with no room around it.
//
// Lists that event code changes while they are walked (creation,
// destruction, deactivation) follow one rule everywhere: take a snapshot at
// the start, skip instances that are marked or deactivated when reached,
// never visit instances created meanwhile (the `with` rule).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/state_slot.h"
#include "script/host.h"
#include "script/instance.h"
#include "script/instance_set.h"
#include "script/variables_builtin.h"
#include "world/actions.h"
#include "world/touch_log.h"

namespace ludora {

class GameContext;
struct LoopState;
struct InputState;
struct MotionPlanning;
class SpatialIndex;

class World : public ScriptHost {
 public:
  // Called by WorldOf: the game this world belongs to.
  void Bind(GameContext& game) { game_ = &game; }
  GameContext& Game() const { return *game_; }

  // ---- objects ----
  // A valid object: 0 <= index < count and its slot is not empty.
  bool ObjectExists(int object) const;
  // The parent of a valid object, or -1.
  int ParentOf(int object) const;
  // Whether `object` is `family` or one of its descendants.
  bool InFamily(int object, int family) const;
  // Object records changed (added, parents set): rebuilds the instance
  // lists and the per-event object lists.
  void ObjectsChanged() {
    RebuildLists();
    BuildEventLists();
  }

  // ---- instances ----
  // A new instance of a valid object at (x, y) with the object's defaults,
  // appended to the active list and the object lists; no event is run.
  // `id` 0 takes the next id of the counter (incremented, then used).
  CInstance& NewInstance(int object, double x, double y, int id = 0);
  // Marks for destruction: invisible to every search from now on, removed
  // by RemoveMarked.
  void Mark(CInstance& inst);
  // Frees every marked instance (the end of a step). Does nothing while
  // game code runs, which may hold pointers to them.
  void RemoveMarked();
  // Moves instances whose deactivated flag changed between the two lists
  // (order kept) and rebuilds the object lists.
  void ApplyActivation();
  // Brings the active list into drawing order, as room drawing does before
  // each frame: checked first, then sorted by depth, largest first, moving
  // an instance only past one of strictly smaller depth (equal depths keep
  // their order, a NaN depth moves past nothing and nothing past it). The
  // per-object lists follow the new order. True when anything moved.
  bool SortInstancesByDepth();

  const std::vector<std::unique_ptr<CInstance>>& Active() const { return active_; }
  const std::vector<std::unique_ptr<CInstance>>& Deactivated() const { return deactivated_; }
  // The active instances of exactly this object, in list order, marked
  // ones included. Empty for invalid objects.
  const std::vector<CInstance*>& Direct(int object) const;
  // The instances of one room: handed out when the room is left, handed
  // back when it is entered again.
  struct InstanceSet {
    std::vector<std::unique_ptr<CInstance>> active;
    std::vector<std::unique_ptr<CInstance>> deactivated;
  };
  InstanceSet TakeInstances();
  void PutInstances(InstanceSet set);
  // The active instances of an object and its descendants, in list order,
  // marked ones included (callers skip them). Empty for invalid objects.
  const std::vector<CInstance*>& Family(int object) const;
  // Active, not marked instances of the object's family, or of all for -3.
  int CountAlive(int object_or_all) const;
  // The id counter (the last id given).
  int LastId() const { return last_id_; }
  void SetLastId(int id) { last_id_ = id; ids_started_ = true; }
  // A new id from the counter (the game file's last id before the first).
  int NextId();

  // ---- events ----
  // The compiled events of the objects.
  ObjectEvents& Events() { return events_; }
  const ObjectEvents& Events() const { return events_; }
  // For every event, the objects that have it themselves or through a
  // parent, in ascending index (built when the game starts).
  void BuildEventLists();
  const std::vector<int>& ObjectsWithEvent(int type, int number) const;
  // Changes whenever the per-event lists are rebuilt.
  int EventListsVersion() const { return event_lists_version_; }

  // The size of the current room as the game may have changed it, or
  // 640 x 480 while no room runs.
  int RoomWidth() const;
  int RoomHeight() const;

  // Instances whose box may have changed, for the spatial index. Code that
  // moves instances it found through Active(), Family() or Direct() (not
  // through the script host) reports them here.
  TouchLog touches;
  // Every active instance by its box (world/spatial_index.h).
  StateSlot<SpatialIndex> spatial;

  // Game-wide values of the events.
  bool argument_relative = false;
  int32_t score = 0;
  int32_t lives = -1;
  double health = 100;
  // The active list may be out of depth order: a depth was set, or
  // instances were added or woken, since the last sort.
  bool depth_changed = false;

  // The last event look-ups (world/performer.cpp: FindEvent), good while
  // the events, the per-event lists and the object count stay as they
  // were. Two, for the two events of a collision.
  struct EventMemo {
    int object = -1, type = -1, number = -1;
    uint64_t events = ~uint64_t{0};
    int lists = -1, objects = -1;
    const ActionListPtr* actions = nullptr;
    int found_object = -1;
  };
  mutable std::array<EventMemo, 2> event_memo;
  mutable size_t event_memo_next = 0;

  // Event performer bookkeeping: nested events and actions running now.
  int performing = 0;

  // The rooms and the step loop around this world (world/room.h).
  StateSlot<LoopState> loop;
  // The keyboard, the mouse and the joysticks (world/input.h).
  StateSlot<InputState> input;
  // The grids and potential settings of motion planning (world/motion_planning.h).
  StateSlot<MotionPlanning> planning;

  // ---- the script host ----
  CInstance* FindInstance(int id) override;
  CInstance* FirstInstance(int object_or_all) override;
  void CollectInstances(int object_or_all, std::vector<CInstance*>& out) override;
  int CountInstances(int object_or_all) const override { return CountAlive(object_or_all); }
  void VisitInstances(int object_or_all, Use use, InstanceVisitor visit, void* context) override;
  void CodeBegins(CInstance* self, CInstance* other) override { touches.BeginFrame(self, other); }
  void CodeEnds() override { touches.EndFrame(); }
  EventContext& Event() override { return event_; }
  std::string EventName(int type, int number) const override;
  int RoomRequest() const override { return room_request_; }
  void SetRoomRequest(int request) override { room_request_ = request; }
  void ClearInput() override;

  // The instance with this id whatever its state (active, deactivated or
  // marked), or null.
  CInstance* AnyInstance(int id) const;

 private:
  void EnsureObjectLists();
  void AddToLists(CInstance& inst);
  void RebuildLists();
  void RefillLists();
  template <class F>
  void ForEachAncestor(int object, F&& f) const;

  GameContext* game_ = nullptr;
  std::vector<std::unique_ptr<CInstance>> active_;
  std::vector<std::unique_ptr<CInstance>> deactivated_;
  std::unordered_map<int, CInstance*> by_id_;  // the newest instance with each id
  std::vector<std::vector<CInstance*>> direct_;  // per object
  std::vector<std::vector<CInstance*>> family_;  // per object, descendants included
  std::vector<int> family_alive_;                // per object: not marked in family_
  int alive_ = 0;                                // not marked in active_
  int last_id_ = 0;
  bool ids_started_ = false;
  uint64_t list_counter_ = 0;  // gives each instance its place in the lists
  int event_lists_version_ = 0;

  ObjectEvents events_;
  std::array<std::unordered_map<int, std::vector<int>>, kEventTypes> event_objects_;

  EventContext event_;
  int room_request_ = kRoomRequestNone;
};

// In a walk over a list of instances (pointers or owners), asks for the
// hot lines of the one a few places after place k: instances lie anywhere
// in memory, and each is fetched while those before it are handled.
template <class List>
void FetchAhead(const List& list, size_t k) {
  constexpr size_t kAhead = 4;
  if (k + kAhead < list.size()) PrefetchInstance(&*list[k + kAhead]);
}

// The built-in variables the world serves.
BuiltinVariableTable WorldVariables();
BuiltinVariableTable InstanceVariables();

// The game's world, made on first use and bound as the game's script host.
World& WorldOf(GameContext& game);

}  // namespace ludora
