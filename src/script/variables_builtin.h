// The built-in variable registry: variables such as x, room_speed or
// argument0 that are served by getter and setter functions instead of
// variable lists. A variable's id is its registration position, so the
// registration order is fixed: the language keeps the ordered list of names
// with their kinds. Each subsystem that owns some of them supplies their
// accessors as a table; the wiring (src/app/) lists the tables. A name whose
// subsystem is not built yet is listed as pending and served by a
// placeholder store (per game or per instance).
#pragma once

#include <cstdint>
#include <span>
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

// A built-in instance variable that is a plain field of CInstance, so that
// the lowering reads it (and, when a write has no further effect, writes it)
// without a call. Reals are stored as they are; integers rounded (ties to
// even) to 32 bits; flags true from 1 on after rounding; the alarms are an
// array of 12 rounded integers whose reads outside 0..11 give -1 and whose
// writes there are ignored.
enum class FieldKind : uint8_t { kNone, kReal, kInt, kBool, kAlarm };
struct InstanceField {
  FieldKind kind = FieldKind::kNone;
  double CInstance::*real = nullptr;
  int32_t CInstance::*integer = nullptr;
  bool CInstance::*flag = nullptr;
  bool write_direct = false;  // false: writes go through the setter
};

struct RBuiltinVariable {
  std::string name;
  VariableGetter getter = nullptr;
  VariableSetter setter = nullptr;  // null for read-only entries
  bool settable = false;
  bool is_string = false;
  bool instance_scope = false;  // an instance's own variable, not the game's
  int array_length = 0;         // 0 for a single value
  int id = 0;
  InstanceField field;          // set for plain fields of CInstance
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

 private:
  void Bind(std::string_view name, VariableGetter getter, VariableSetter setter, const InstanceField& field);
  void Register(std::string_view name, VariableGetter getter, VariableSetter setter,
                bool is_string, bool instance_scope, int array_length);
  void RegisterAll();

  std::vector<RBuiltinVariable> entries_;
  std::unordered_map<std::string, int> by_name_;
};

// The registry, built on first use from the owners' tables.
const BuiltinVariableRegistry& BuiltinVariables();

// One owner's accessors. A null getter marks a pending name: no subsystem
// serves it yet, so the placeholder store does.
struct BuiltinVariableAccessor {
  const char* name;
  VariableGetter getter = nullptr;
  VariableSetter setter = nullptr;  // ignored for read-only names
  InstanceField field{};  // for plain fields of CInstance
};
using BuiltinVariableTable = std::span<const BuiltinVariableAccessor>;

// The tables of every owner, the pending names included; defined by the
// wiring in src/app/.
std::span<const BuiltinVariableTable> BuiltinVariableOwners();

// The accessors the language serves itself: the arguments, the error
// variables, and values the shell keeps (game id, debug mode, temporary
// directory, version), which sit below the language.
BuiltinVariableTable ScriptVariables();

// Every registered name, in registration order.
std::vector<std::string_view> BuiltinVariableNames();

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
