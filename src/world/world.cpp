#include "world/world.h"

#include "script/code.h"
#include "shell/context.h"

namespace ludora {

CInstance& World::Create(int object) {
  instances_.push_back(std::make_unique<CInstance>(next_id_++, object));
  return *instances_.back();
}

bool World::InFamily(int object, int family) const {
  if (family == kAll) return true;
  const int count = static_cast<int>(parents_.size());
  if (family < 0 || family >= count) return false;
  for (int o = object, guard = 0; o >= 0 && o < count && guard <= count; o = parents_[o], ++guard) {
    if (o == family) return true;
  }
  return false;
}

CInstance* World::FindInstance(int id) {
  for (auto it = instances_.rbegin(); it != instances_.rend(); ++it) {
    if ((*it)->id == id) return (*it)->Alive() ? it->get() : nullptr;
  }
  return nullptr;
}

CInstance* World::FirstInstance(int object_or_all) {
  for (auto& inst : instances_) {
    if (inst->Alive() && InFamily(inst->object_index, object_or_all)) return inst.get();
  }
  return nullptr;
}

void World::CollectInstances(int object_or_all, std::vector<CInstance*>& out) {
  for (auto& inst : instances_) {
    if (!inst->deactivated && InFamily(inst->object_index, object_or_all)) out.push_back(inst.get());
  }
}

void World::VisitInstances(int object_or_all, InstanceVisitor visit, void* context) {
  for (auto& inst : instances_) {
    if (inst->Alive() && InFamily(inst->object_index, object_or_all)) visit(*inst, context);
  }
}

std::string World::EventName(int type, int number) const {
  switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2: return "Alarm Event for alarm " + std::to_string(number);
    case 8: return "Draw Event";
    default: return "<Unknown Event>";
  }
}

World& WorldOf(GameContext& game) {
  World& world = *game.world;
  if (game.host == nullptr) game.host = &world;
  return world;
}

}  // namespace ludora
