// A plain world for code run outside a room: the command-line runner, tests
// and benchmarks. It owns its instances and knows each object's parent.
#pragma once

#include <memory>
#include <vector>

#include "script/instance.h"

namespace ludora {

class SimpleWorld : public InstanceWorld {
 public:
  // Objects are 0..count-1; parent[i] is -1 or the parent of object i.
  void SetObjects(std::vector<int> parents) { parents_ = std::move(parents); }
  CInstance& Create(int object);
  void Destroy(CInstance& inst) { inst.marked = true; }
  const std::vector<std::unique_ptr<CInstance>>& Instances() const { return instances_; }

  CInstance* FindInstance(int id) override;
  CInstance* FirstInstance(int object_or_all) override;
  void CollectInstances(int object_or_all, std::vector<CInstance*>& out) override;

 private:
  bool InFamily(int object, int family) const;

  std::vector<int> parents_;
  std::vector<std::unique_ptr<CInstance>> instances_;
  int next_id_ = 100001;
};

}  // namespace ludora
