/*
 * Keeps instances in creation order and answers look-ups by scanning them. Destroyed instances are
 * only marked and stay stored, so pointers to them remain valid.
 */
#include "script/instance_simple.h"

#include "script/code.h"

namespace ludora {

CInstance& SimpleWorld::Create(int object) {
  instances_.push_back(std::make_unique<CInstance>(next_id_++, object));
  return *instances_.back();
}

bool SimpleWorld::InFamily(int object, int family) const {
  if (family == kAll) return true;
  const int count = static_cast<int>(parents_.size());
  if (family < 0 || family >= count) return false;
  // Climbs the parent chain: with parents {-1, 0, 1}, object 2 reaches family 0 through 1. The
  // guard ends the climb if the parents form a cycle.
  for (int o = object, guard = 0; o >= 0 && o < count && guard <= count; o = parents_[o], ++guard) {
    if (o == family) return true;
  }
  return false;
}

CInstance* SimpleWorld::FindInstance(int id) {
  for (auto it = instances_.rbegin(); it != instances_.rend(); ++it) {
    if ((*it)->id == id) return (*it)->Alive() ? it->get() : nullptr;
  }
  return nullptr;
}

CInstance* SimpleWorld::FirstInstance(int object_or_all) {
  for (auto& inst : instances_) {
    if (inst->Alive() && InFamily(inst->object_index, object_or_all)) return inst.get();
  }
  return nullptr;
}

void SimpleWorld::CollectInstances(int object_or_all, std::vector<CInstance*>& out) {
  for (auto& inst : instances_) {
    // Marked instances are included, unlike in FirstInstance; the caller skips them.
    if (!inst->deactivated && InFamily(inst->object_index, object_or_all)) out.push_back(inst.get());
  }
}

}  // namespace ludora
