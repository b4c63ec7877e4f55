// The one interface through which the language reaches the world: instances
// and their look-ups, the event being performed, the room request and
// clearing input after an error. The world implements it; the wiring binds
// it to the game (GameContext::host). Extension calls have a host of their
// own (script/extension_host.h).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ludora {

class CInstance;
class GameContext;
class RValue;

// The event being performed, for the event variables and the context lines
// of run-time errors.
struct EventContext {
  int object_index = -1;  // the time line's index for a time-line moment
  int event_type = 0;     // kTimeLineEvent for a time-line moment
  int event_number = 0;   // the step of a time-line moment
  int action_index = 0;   // 0-based
};
inline constexpr int kTimeLineEvent = 100000;
inline constexpr int kNoEvent = -1;  // code run outside every event (ludora --exec)

// Room requests: -1 carry on, a room index, or one of these.
inline constexpr int kRoomRequestNone = -1;
inline constexpr int kRoomRequestEnd = -100;
inline constexpr int kRoomRequestRestart = -200;
inline constexpr int kRoomRequestLoad = -300;
inline constexpr int kRoomRequestEndAfterError = -400;

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // Instances. Lists are in active-list order; callers skip instances that
  // are marked or deactivated when they reach them. A `with` loop holds the
  // instances of its list while its body runs, so the world keeps a removed
  // instance allocated (marked) until no code is running.
  // The active instance with this id that is not marked, or null.
  virtual CInstance* FindInstance(int id) = 0;
  // The first active, not marked instance of the object's family (the
  // object and its descendants), or of all instances for -3 (all).
  virtual CInstance* FirstInstance(int object_or_all) = 0;
  // Appends the instances of the object's family, or all for -3. An index
  // that is no object has no instances.
  virtual void CollectInstances(int object_or_all, std::vector<CInstance*>& out) = 0;
  // The number of alive instances of the object's family, or of all for -3.
  virtual int CountInstances(int object_or_all) const = 0;
  // Whether a walk hands the instances it visits to code that may change
  // them (the world logs them for its spatial index) or only reads them.
  enum class Use : uint8_t { kHold, kRead };
  // Calls `visit` for each alive (active, not marked) instance of the
  // object's family, or of all for -3, in list order, without allocating,
  // until it returns false. The visitor must not create or destroy
  // instances: code that may do so takes a snapshot (script/instance_set.h,
  // the `with` rule).
  using InstanceVisitor = bool (*)(CInstance& inst, void* context);
  virtual void VisitInstances(int object_or_all, Use use, InstanceVisitor visit, void* context) = 0;

  // Code starts running with this self and other (outermost runs only) and
  // ends: the instances it may change without asking for them.
  virtual void CodeBegins(CInstance* self, CInstance* other) {}
  virtual void CodeEnds() {}

  // The event being performed.
  virtual EventContext& Event() = 0;
  // The name of an event for messages ("Step Event", ...).
  virtual std::string EventName(int type, int number) const = 0;

  virtual int RoomRequest() const = 0;
  virtual void SetRoomRequest(int request) = 0;

  // After an error is shown the player's pending input is forgotten.
  virtual void ClearInput() {}

 private:
  // The buffers of instance snapshots, one per nesting level; a deque, so
  // that growing it keeps the buffers of outer levels where they are.
  friend class InstanceSnapshot;
  std::deque<std::vector<CInstance*>> snapshot_lists_;
  int snapshot_depth_ = 0;
};

}  // namespace ludora
