// The instances a value names, as built-ins and the executor resolve them:
// -1 self, -2 other, -3 all, -4 noone, an object index (the object and its
// descendants), or an instance id. Iterating allocates nothing; negative
// values other than self, other and all name no instance, so -4 (noone)
// is never taken for an object.
#pragma once

#include <utility>

#include "script/host.h"
#include "script/instance.h"

namespace ludora {

class GameContext;

class InstanceSet {
 public:
  InstanceSet(GameContext& game, CInstance* self, CInstance* other, int target);

  // The first alive instance, or null.
  CInstance* First() const;
  bool Empty() const { return First() == nullptr; }

  // Calls f(CInstance&) for each alive instance in list order. `f` must not
  // create or destroy instances (see ScriptHost::VisitInstances).
  template <class F>
  void ForEach(F&& f) const {
    if (single_ != nullptr) {
      if (single_->Alive()) f(*single_);
      return;
    }
    if (host_ == nullptr || family_ == kNoFamily) return;
    host_->VisitInstances(
        family_, [](CInstance& inst, void* context) { (*static_cast<F*>(context))(inst); },
        const_cast<void*>(static_cast<const void*>(&f)));
  }

 private:
  static constexpr int kNoFamily = -100;
  ScriptHost* host_ = nullptr;
  CInstance* single_ = nullptr;  // self, other or an instance by id
  int family_ = kNoFamily;       // an object index or -3 for all
};

}  // namespace ludora
