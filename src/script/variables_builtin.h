// The built-in variable registry: variables such as x, room_speed or
// argument0 that are served by getter and setter functions instead of
// variable lists. A variable's id is its registration position, so the
// registration order is fixed. The script layer registers every entry at
// start; entries whose state belongs to another subsystem get placeholder
// accessors (a per-instance or per-game store) until that subsystem binds
// its own with Bind() during start-up.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/value.h"

namespace ludora {

class CInstance;
class GameContext;

// Read the variable of `inst` (ignored by global built-ins) at array index
// `index` (0 for plain use).
using VariableGetter = bool (*)(GameContext& game, CInstance* inst, int index, RValue& out);
using VariableSetter = bool (*)(GameContext& game, CInstance* inst, int index, const RValue& value);

inline constexpr int kMaxBuiltinVariables = 500;

struct RBuiltinVariable {
  std::string name;
  VariableGetter getter = nullptr;
  VariableSetter setter = nullptr;  // null for read-only entries
  bool settable = false;
  bool is_string = false;
  bool instance_scope = false;  // an instance's own variable, not the game's
  int array_length = 0;         // 0 for a single value
  int id = 0;
};

class BuiltinVariableRegistry {
 public:
  BuiltinVariableRegistry();

  // Index of the name (first match), or -1.
  int IndexOf(std::string_view name) const;
  const RBuiltinVariable* At(int id) const {
    return id >= 0 && id < static_cast<int>(entries_.size()) ? &entries_[id] : nullptr;
  }
  int Count() const { return static_cast<int>(entries_.size()); }

  // Replaces the accessors of a registered entry; a read-only entry stays
  // read-only. Only during start-up, before any code is compiled.
  void Bind(std::string_view name, VariableGetter getter, VariableSetter setter);

 private:
  void Register(std::string_view name, VariableGetter getter, VariableSetter setter,
                bool is_string, bool instance_scope, int array_length);
  void RegisterAll();

  std::vector<RBuiltinVariable> entries_;
  std::unordered_map<std::string, int> by_name_;
};

BuiltinVariableRegistry& MutableBuiltinVariables();
inline const BuiltinVariableRegistry& BuiltinVariables() { return MutableBuiltinVariables(); }

// Reading and writing a variable of an instance by id: built-ins through
// their accessors, user ids through the instance's list.
bool ReadInstanceVariable(GameContext& game, CInstance* inst, int id, int index, RValue& out);
bool WriteInstanceVariable(GameContext& game, CInstance* inst, int id, int index, const RValue& value);

// The name of any variable id, for messages.
std::string VariableName(const GameContext& game, int id);

// Index of argument0 .. argument15 and of the argument array in the registry.
int ArgumentVariableId(int k);
int ArgumentArrayId();

}  // namespace ludora
