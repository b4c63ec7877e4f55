// The script language's view of instances: a variable list with an object
// index and an id. The world answers the executor's questions about them
// through the script host (script/host.h).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "script/variables.h"

namespace ludora {

// Values from here on name instances by id; below, objects by index.
inline constexpr int kFirstInstanceId = 100000;

class CInstance {
 public:
  CInstance() = default;
  CInstance(int32_t id_, int32_t object) : id(id_), object_index(object) {}
  virtual ~CInstance() = default;

  int32_t id = 0;
  int32_t object_index = 0;
  bool marked = false;       // marked for destruction
  bool deactivated = false;  // not in the active list
  CVariableList variables;

  // Values of instance built-ins that no subsystem serves yet, by
  // id * 64 + index, so that scripts can use them before the world binds
  // its own accessors.
  std::unordered_map<int, RValue> builtin_store;

  bool Alive() const { return !marked && !deactivated; }
};

}  // namespace ludora
