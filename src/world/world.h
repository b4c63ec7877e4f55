// The world the language runs in: the instances, the event being performed
// and the room request. Until rooms exist it is room-less, as the command-line
// runner, tests and benchmarks use it: it owns its instances and knows each
// object's parent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/host.h"
#include "script/variables_builtin.h"
#include "script/instance.h"

namespace ludora {

class World : public ScriptHost {
 public:
  // Objects are 0..count-1; parent[i] is -1 or the parent of object i.
  void SetObjects(std::vector<int> parents) { parents_ = std::move(parents); }
  CInstance& Create(int object);
  void Destroy(CInstance& inst) { inst.marked = true; }
  const std::vector<std::unique_ptr<CInstance>>& Instances() const { return instances_; }

  CInstance* FindInstance(int id) override;
  CInstance* FirstInstance(int object_or_all) override;
  void CollectInstances(int object_or_all, std::vector<CInstance*>& out) override;
  void VisitInstances(int object_or_all, InstanceVisitor visit, void* context) override;

  EventContext& Event() override { return event_; }
  std::string EventName(int type, int number) const override;
  int RoomRequest() const override { return room_request_; }
  void SetRoomRequest(int request) override { room_request_ = request; }

 private:
  bool InFamily(int object, int family) const;

  std::vector<int> parents_;
  std::vector<std::unique_ptr<CInstance>> instances_;
  int next_id_ = 100001;
  EventContext event_;
  int room_request_ = kRoomRequestNone;
};

// The built-in variables the world serves.
BuiltinVariableTable WorldVariables();

// The game's world, made on first use and bound as the game's script host.
World& WorldOf(GameContext& game);

}  // namespace ludora
