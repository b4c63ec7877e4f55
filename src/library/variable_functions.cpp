// variable_global_* and variable_local_*: variables named by strings. A
// name means what it would mean in code: a built-in variable's name is that
// variable, any other a user variable (made known when new). The global
// functions use only the global list, so built-in variables are not reached
// through them; the local ones use self, built-ins through their accessors.
#include <optional>

#include "library/families.h"
#include "script/runtime.h"
#include "script/variables.h"
#include "script/variables_builtin.h"
#include "shell/context.h"

namespace ludora {
namespace {

int VariableId(GameContext& game, std::string_view name) {
  const int builtin = BuiltinVariables().IndexOf(name);
  return builtin >= 0 ? builtin : game.script->variable_names.IdOf(name);
}

// The element index of the indices from argument `first` on (none, one or
// two); none after reporting an index outside 0 to 31999, which reaches no
// element.
std::optional<int> ElementIndex(BuiltinCall& c, int first, int count) {
  int element = 0;
  for (int k = 0; k < count; ++k) {
    const int64_t index = ArgInteger(c, first + k);
    if (index < 0) {
      ReportRunError(c, msg::kNegativeArrayIndex);
      return std::nullopt;
    }
    if (index >= kArrayDimension) {
      ReportRunError(c, msg::kArrayIndexTooLarge);
      return std::nullopt;
    }
    element = element * kArrayDimension + static_cast<int>(index);
  }
  return element;
}

struct GlobalScope {
  static bool Read(BuiltinCall& c, int id, int index, RValue& out) {
    return c.game.script->globals.List().Get(id, index, out);
  }
  static void Write(BuiltinCall& c, int id, int index, const RValue& value) {
    c.game.script->globals.List().Set(id, index, value);
  }
};

struct LocalScope {
  static bool Read(BuiltinCall& c, int id, int index, RValue& out) {
    return ReadInstanceVariable(c.game, c.self, id, index, out);
  }
  // A built-in without a setter is left as it is.
  static void Write(BuiltinCall& c, int id, int index, const RValue& value) {
    WriteInstanceVariable(c.game, c.self, id, index, value);
  }
};

// A read that fails reads 0, unless the game treats unknown variables as 0
// anyway, in which case every variable exists.
template <class Scope>
void Exists(BuiltinCall& c, RValue& r) {
  RValue ignored;
  const bool found = Scope::Read(c, VariableId(c.game, ArgText(c, 0)), 0, ignored);
  r = found || c.game.settings.UninitializedAsZero ? 1.0 : 0.0;
}

template <class Scope, int kIndices>
void Get(BuiltinCall& c, RValue& r) {
  const int id = VariableId(c.game, ArgText(c, 0));
  const std::optional<int> index = ElementIndex(c, 1, kIndices);
  if (index && !Scope::Read(c, id, *index, r)) r.SetReal(0);
}

template <class Scope, int kIndices>
void Set(BuiltinCall& c, RValue&) {
  const int id = VariableId(c.game, ArgText(c, 0));
  const std::optional<int> index = ElementIndex(c, 1, kIndices);
  if (index) Scope::Write(c, id, *index, Arg(c, 1 + kIndices));
}

constexpr BuiltinFunction kFunctions[] = {
    {"variable_global_exists", 1, Exists<GlobalScope>},
    {"variable_local_exists", 1, Exists<LocalScope>},
    {"variable_global_get", 1, Get<GlobalScope, 0>},
    {"variable_local_get", 1, Get<LocalScope, 0>},
    {"variable_global_array_get", 2, Get<GlobalScope, 1>},
    {"variable_local_array_get", 2, Get<LocalScope, 1>},
    {"variable_global_array2_get", 3, Get<GlobalScope, 2>},
    {"variable_local_array2_get", 3, Get<LocalScope, 2>},
    {"variable_global_set", 2, Set<GlobalScope, 0>},
    {"variable_local_set", 2, Set<LocalScope, 0>},
    {"variable_global_array_set", 3, Set<GlobalScope, 1>},
    {"variable_local_array_set", 3, Set<LocalScope, 1>},
    {"variable_global_array2_set", 4, Set<GlobalScope, 2>},
    {"variable_local_array2_set", 4, Set<LocalScope, 2>},
};

}  // namespace

BuiltinFamily VariableFunctions() { return kFunctions; }

}  // namespace ludora
