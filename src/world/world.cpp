/*
 * Keeps the instances of one game and answers searches over them. Two lists own the instances,
 * active and deactivated, while the per-object lists and the id map hold plain pointers to them.
 * Mark only flags an instance and lowers the counts; RemoveMarked frees it later, when no game
 * code runs, and then rebuilds the per-object lists. Script searches also log what they hand out
 * in touches, so that the spatial index can check those boxes again. WorldOf binds the game
 * through which objects are looked up.
 */
#include "world/world.h"

#include "resources/event_name.h"
#include "world/room.h"

#include <algorithm>
#include <cmath>

#include "script/code.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/instance_state.h"

namespace ludora {

// ---- objects ----

bool World::ObjectExists(int object) const { return game_->res.objects.Exists(object); }

// A parent index that names an empty slot counts as no parent, so walks up the family end there.
int World::ParentOf(int object) const {
  const CObject* o = game_->res.objects.Get(object);
  return o != nullptr && ObjectExists(o->parent) ? o->parent : -1;
}

// Calls f(a) for the object and each of its ancestors, nearest first. The
// walk is bounded by the object count, so a parent cycle in the data cannot
// hang it.
template <class F>
void World::ForEachAncestor(int object, F&& f) const {
  // A chain without a cycle has at most count members, so the limit never cuts one short. In a
  // cycle f can see an object twice: with two objects that are each other's parent, it gets the
  // first, the second and the first again.
  const int count = game_->res.objects.Count();
  for (int o = object, steps = 0; ObjectExists(o) && steps <= count; o = ParentOf(o), ++steps) f(o);
}

// kAll accepts any object index, even an invalid one, because it is tested before the walk.
bool World::InFamily(int object, int family) const {
  if (family == kAll) return true;
  bool found = false;
  ForEachAncestor(object, [&](int a) { found = found || a == family; });
  return found;
}

// ---- instances ----

int World::NextId() {
  // The counter starts from the game file's last id on first use. A SetLastId made earlier sets
  // ids_started_, so its value is not overwritten here.
  if (!ids_started_) SetLastId(game_->res.last_instance_id);
  return ++last_id_;
}

CInstance& World::NewInstance(int object, double x, double y, int id) {
  if (!ids_started_) SetLastId(game_->res.last_instance_id);
  if (id == 0) id = NextId();
  auto owned = std::make_unique<CInstance>(id, object);
  // The reference outlives the move of its owner into active_, since the instance itself stays
  // where it is on the heap.
  CInstance& inst = *owned;
  SetObject(*game_, inst, object);
  inst.x = inst.xstart = inst.xprevious = x;
  inst.y = inst.ystart = inst.yprevious = y;
  active_.push_back(std::move(owned));
  depth_changed = true;
  // If the id is already in use, the map now leads to this newer instance.
  by_id_[id] = &inst;
  ++alive_;
  AddToLists(inst);
  touches.Created(&inst);
  return inst;
}

// The first test keeps a second call from lowering the counts twice. The instance stays in every
// list, so walks in progress keep their places and skip it by its state.
void World::Mark(CInstance& inst) {
  if (inst.marked) return;
  inst.marked = true;
  if (inst.deactivated) return;
  --alive_;
  // Undoes what AddToLists counted: one less for the object itself and for each ancestor.
  ForEachAncestor(inst.object_index, [&](int a) { --family_alive_[a]; });
}

void World::RemoveMarked() {
  if (performing > 0 || game_->script->run_depth > 0) return;
  bool removed = false;
  auto sweep = [&](std::vector<std::unique_ptr<CInstance>>& list) {
    std::erase_if(list, [&](const std::unique_ptr<CInstance>& inst) {
      if (!inst->marked) return false;
      auto it = by_id_.find(inst->id);
      // A newer instance may have taken over this id, and its entry must survive the removal of
      // the old one.
      if (it != by_id_.end() && it->second == inst.get()) by_id_.erase(it);
      removed = true;
      return true;
    });
  };
  sweep(active_);
  sweep(deactivated_);
  // The per-object lists still point to the freed instances until this runs. It also starts a new
  // generation in the touch log, which tells the index to drop its pointers.
  if (removed) RebuildLists();
}

// Woken instances go behind those that stayed active, and newly deactivated ones behind those
// already asleep. With active a, b and deactivated c, d, where b falls asleep and c wakes, the
// result is active a, c and deactivated d, b. Only the owners move, so by_id_ stays valid.
void World::ApplyActivation() {
  std::vector<std::unique_ptr<CInstance>> active, deactivated, woken, asleep;
  for (auto& inst : active_) (inst->deactivated ? asleep : active).push_back(std::move(inst));
  for (auto& inst : deactivated_) (inst->deactivated ? deactivated : woken).push_back(std::move(inst));
  for (auto& inst : woken) active.push_back(std::move(inst));
  for (auto& inst : asleep) deactivated.push_back(std::move(inst));
  active_ = std::move(active);
  deactivated_ = std::move(deactivated);
  depth_changed = true;
  RebuildLists();
}

namespace {

// Whether the list is in non-increasing depth order.
bool InDepthOrder(const std::vector<std::unique_ptr<CInstance>>& list) {
  // A comparison with NaN is false, so a NaN depth never counts as disorder. Depths 1, NaN, 5 pass
  // as sorted, which agrees with the sort below.
  for (size_t i = 1; i < list.size(); ++i) {
    FetchAhead(list, i);
    if (list[i]->depth > list[i - 1]->depth) return false;
  }
  return true;
}

}  // namespace

bool World::SortInstancesByDepth() {
  // Only a depth written or instances added or woken can disorder the
  // list; removals keep it in order.
  if (!depth_changed) return false;
  depth_changed = false;
  if (InDepthOrder(active_)) return false;
  // An insertion sort that moves an instance left while its depth is
  // strictly greater than its neighbour's never takes a NaN depth past
  // anything, nor anything past it: the runs between NaN depths are
  // sorted on their own, and a stable sort of each gives the insertion
  // sort's order in n log n.
  auto deeper = [](const std::unique_ptr<CInstance>& a, const std::unique_ptr<CInstance>& b) {
    return a->depth > b->depth;
  };
  auto run = active_.begin();
  while (run != active_.end()) {
    auto end = std::find_if(run, active_.end(), [](const auto& inst) { return std::isnan(inst->depth); });
    // Depths 1, 5, NaN, 2, 9 become 5, 1, NaN, 9, 2. NaN must stay out of the sorted range,
    // because it would break the consistent ordering that stable_sort requires.
    std::stable_sort(run, end, deeper);
    // Steps over the NaN, unless the run ended at the end of the list, where end + 1 would be out
    // of bounds.
    run = end == active_.end() ? end : end + 1;
  }
  // No instance was freed, so the lists are refilled without a new generation, and the index only
  // learns of the new order.
  RefillLists();
  touches.ListsReordered();
  return true;
}

void World::EnsureObjectLists() {
  const size_t count = static_cast<size_t>(game_->res.objects.Count());
  if (direct_.size() >= count) return;
  direct_.resize(count);
  family_.resize(count);
  family_alive_.resize(count, 0);
}

void World::AddToLists(CInstance& inst) {
  EnsureObjectLists();
  // The counter only goes up, also across refills, so comparing list_order tells which of two
  // active instances comes first.
  inst.list_order = ++list_counter_;
  if (ObjectExists(inst.object_index)) direct_[inst.object_index].push_back(&inst);
  ForEachAncestor(inst.object_index, [&](int a) {
    family_[a].push_back(&inst);
    // Marked instances stay listed but are not counted. The total alive_ is left to the callers,
    // NewInstance and RefillLists.
    if (!inst.marked) ++family_alive_[a];
  });
}

void World::RebuildLists() {
  touches.ListsRebuilt();
  RefillLists();
}

// The per-object lists and the places in them, from the active list's order.
void World::RefillLists() {
  for (auto& list : direct_) list.clear();
  for (auto& list : family_) list.clear();
  std::fill(family_alive_.begin(), family_alive_.end(), 0);
  alive_ = 0;
  for (auto& inst : active_) {
    AddToLists(*inst);
    if (!inst->marked) ++alive_;
  }
}

const std::vector<CInstance*>& World::Family(int object) const {
  static const std::vector<CInstance*> none;
  // An object can exist before the lists have grown to cover it, hence the second test.
  if (!ObjectExists(object) || object >= static_cast<int>(family_.size())) return none;
  return family_[object];
}

const std::vector<CInstance*>& World::Direct(int object) const {
  static const std::vector<CInstance*> none;
  if (!ObjectExists(object) || object >= static_cast<int>(direct_.size())) return none;
  return direct_[object];
}

// The instances keep their addresses and only change owner. A moved-from vector has no guaranteed
// content, so both are cleared before the rebuild walks active_.
World::InstanceSet World::TakeInstances() {
  InstanceSet set{std::move(active_), std::move(deactivated_)};
  active_.clear();
  deactivated_.clear();
  by_id_.clear();
  RebuildLists();
  return set;
}

void World::PutInstances(InstanceSet set) {
  active_ = std::move(set.active);
  deactivated_ = std::move(set.deactivated);
  depth_changed = true;
  by_id_.clear();
  // Active instances are entered last, so if an id occurs in both lists, the active one is found.
  for (auto* list : {&deactivated_, &active_})
    for (auto& inst : *list) by_id_[inst->id] = inst.get();
  RebuildLists();
}

int World::CountAlive(int object_or_all) const {
  if (object_or_all == kAll) return alive_;
  if (!ObjectExists(object_or_all) || object_or_all >= static_cast<int>(family_alive_.size())) return 0;
  return family_alive_[object_or_all];
}

// ---- events ----

void World::BuildEventLists() {
  ++event_lists_version_;
  for (auto& lists : event_objects_) lists.clear();
  for (int object = 0; object < game_->res.objects.Count(); ++object) {
    ForEachAncestor(object, [&](int a) {
      events_.ForEachEvent(a, [&](int type, int number) {
        std::vector<int>& list = event_objects_[type][number];
        // An object and its parent may both define the same event, and the object must be listed
        // once. Objects are handled in ascending order, so looking at the last entry is enough.
        if (list.empty() || list.back() != object) list.push_back(object);
      });
    });
  }
}

const std::vector<int>& World::ObjectsWithEvent(int type, int number) const {
  static const std::vector<int> none;
  if (type < 0 || type >= kEventTypes) return none;
  const auto it = event_objects_[type].find(number);
  // Uses find because the subscript operator would add an empty entry and is not available in a
  // const method.
  return it == event_objects_[type].end() ? none : it->second;
}

// ---- the script host ----

CInstance* World::AnyInstance(int id) const {
  const auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

// Marked and deactivated instances are treated as missing. One that is found is logged, since the
// caller may now move it.
CInstance* World::FindInstance(int id) {
  CInstance* inst = AnyInstance(id);
  if (inst == nullptr || !inst->Alive()) return nullptr;
  touches.Reached(inst);
  return inst;
}

CInstance* World::FirstInstance(int object_or_all) {
  CInstance* found = nullptr;
  if (object_or_all == kAll) {
    for (auto& inst : active_)
      if (inst->Alive()) {
        found = inst.get();
        break;
      }
  } else {
    for (CInstance* inst : Family(object_or_all))
      if (inst->Alive()) {
        found = inst;
        break;
      }
  }
  // Only the instance handed out is logged, not those passed over. Reached ignores null, so an
  // empty search needs no test.
  touches.Reached(found);
  return found;
}

void World::CollectInstances(int object_or_all, std::vector<CInstance*>& out) {
  // The caller's vector may already hold entries; only those appended here are logged. Marked
  // instances are included, so the caller has to skip them.
  const size_t start = out.size();
  if (object_or_all == kAll) {
    for (auto& inst : active_) out.push_back(inst.get());
  } else {
    const auto& family = Family(object_or_all);
    out.insert(out.end(), family.begin(), family.end());
  }
  for (size_t i = start; i < out.size(); ++i) touches.Reached(out[i]);
}

// Instances that are not alive are passed over by returning true, which keeps the walk going; a
// false from visit ends it. Only kHold logs an instance, so other uses must not keep or move it.
void World::VisitInstances(int object_or_all, Use use, InstanceVisitor visit, void* context) {
  auto visit_alive = [&](CInstance* inst) {
    if (!inst->Alive()) return true;
    if (use == Use::kHold) touches.Reached(inst);
    return visit(*inst, context);
  };
  if (object_or_all == kAll) {
    for (size_t i = 0; i < active_.size(); ++i)
      if (!visit_alive(active_[i].get())) return;
    return;
  }
  const auto& family = Family(object_or_all);
  for (size_t i = 0; i < family.size(); ++i)
    if (!visit_alive(family[i])) return;
}

std::string World::EventName(int type, int number) const {
  if (game_ == nullptr) return "<Unknown Event>";
  // The qualified name reaches the free function, which the member of the same name would
  // otherwise hide.
  return ludora::EventName(*game_, type, number);
}

// The current room's size, as the game may have changed it; 640 × 480
// (the record's default) while no room runs.
int World::RoomWidth() const { return CurrentRoom(*game_).data.width; }
int World::RoomHeight() const { return CurrentRoom(*game_).data.height; }

// Binding again on each call just stores the pointer. A script host that is already set is kept.
World& WorldOf(GameContext& game) {
  World& world = *game.world;
  world.Bind(game);
  if (game.host == nullptr) game.host = &world;
  return world;
}

}  // namespace ludora
