// The built-in variables the world serves: the event being performed, an
// instance's identity and alarms, and the instance list.
#include <vector>

#include "script/number.h"
#include "script/variables_builtin.h"
#include "shell/context.h"
#include "world/world.h"

namespace ludora {
namespace {

constexpr int kStoreStride = 64;  // the instance store's key: variable id * 64 + index

template <int EventContext::*Field>
bool GetEventField(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(WorldOf(game).Event().*Field);
  return true;
}

bool GetId(GameContext&, CInstance* inst, int, RValue& out) {
  out = inst ? static_cast<double>(inst->id) : 0.0;
  return true;
}
bool GetObjectIndex(GameContext&, CInstance* inst, int, RValue& out) {
  out = inst ? static_cast<double>(inst->object_index) : 0.0;
  return true;
}

bool GetInstanceCount(GameContext& game, CInstance*, int, RValue& out) {
  int n = 0;
  std::vector<CInstance*> all;
  WorldOf(game).CollectInstances(-3, all);
  for (CInstance* i : all) n += i->Alive() ? 1 : 0;
  out = static_cast<double>(n);
  return true;
}
bool GetInstanceId(GameContext& game, CInstance*, int index, RValue& out) {
  std::vector<CInstance*> all;
  WorldOf(game).CollectInstances(-3, all);
  out = index >= 0 && index < static_cast<int>(all.size()) ? static_cast<double>(all[index]->id) : -4.0;
  return true;
}

// The alarms: outside 0..11 a read gives -1 and a write is ignored.
bool GetAlarm(GameContext&, CInstance* inst, int index, RValue& out) {
  out = -1.0;
  if (inst == nullptr || index < 0 || index >= 12) return true;
  auto it = inst->builtin_store.find(BuiltinVariables().IndexOf("alarm") * kStoreStride + index);
  if (it != inst->builtin_store.end()) out = it->second;
  return true;
}
bool SetAlarm(GameContext&, CInstance* inst, int index, const RValue& v) {
  if (inst == nullptr || index < 0 || index >= 12) return true;
  inst->builtin_store[BuiltinVariables().IndexOf("alarm") * kStoreStride + index] = RValue(RoundHalfEven(v.Real()));
  return true;
}

constexpr BuiltinVariableAccessor kVariables[] = {
    {"instance_count", &GetInstanceCount, nullptr},
    {"instance_id", &GetInstanceId, nullptr},
    {"event_type", &GetEventField<&EventContext::event_type>, nullptr},
    {"event_number", &GetEventField<&EventContext::event_number>, nullptr},
    {"event_object", &GetEventField<&EventContext::object_index>, nullptr},
    {"event_action", &GetEventField<&EventContext::action_index>, nullptr},
    {"object_index", &GetObjectIndex, nullptr},
    {"id", &GetId, nullptr},
    {"alarm", &GetAlarm, &SetAlarm},
};

}  // namespace

BuiltinVariableTable WorldVariables() { return kVariables; }

}  // namespace ludora
