// The script language's view of instances: a variable list with an object
// index and an id, and the interface through which the world answers the
// executor's questions (an instance by id, the instances of an object, all
// instances). The world adds its own state to CInstance.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "script/variables.h"

namespace ludora {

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

// Answers of the world. Lists are in active-list order; callers skip
// instances that are marked or deactivated when they reach them. A `with`
// loop holds the instances of its list while its body runs, so the world
// must keep a removed instance allocated (marked) until no code is running.
class InstanceWorld {
 public:
  virtual ~InstanceWorld() = default;
  // The active instance with this id that is not marked, or null.
  virtual CInstance* FindInstance(int id) = 0;
  // The first active, not marked instance of the object's family (the
  // object and its descendants), or of all instances for kAll (-3).
  virtual CInstance* FirstInstance(int object_or_all) = 0;
  // Appends the instances of the object's family, or all for kAll. An index
  // that is no object has no instances.
  virtual void CollectInstances(int object_or_all, std::vector<CInstance*>& out) = 0;
};

}  // namespace ludora
