// The object resource functions: the fields of objects, their parents and
// their events, and objects added and deleted at run time. Whatever the
// world derives from the objects follows each change here: the instance
// lists by object and family, the per-event object lists and with them the
// collision pairs. An event that is running keeps its actions until it
// ends (they are held by shared pointer), however it is changed meanwhile.
#include <string>

#include "resources/resource_tables.h"
#include "script/messages.h"
#include "shell/context.h"
#include "world/code_actions.h"
#include "world/families.h"
#include "world/world.h"

namespace ludora {
namespace {

inline constexpr std::string_view kNewObjectPrefix = "__newobject";
// Event numbers are small, or an object index for collisions: beyond this
// none can happen, and the stored lists are as long as the highest number.
inline constexpr int kEventNumberLimit = 100000;

CObject* ObjectArg(BuiltinCall& c, int i = 0) { return c.game.res.objects.Get(ArgInt(c, i)); }

void Exists(BuiltinCall& c, RValue& r) { r = ObjectArg(c) != nullptr ? 1.0 : 0.0; }
void Name(BuiltinCall& c, RValue& r) { ReturnText(r, ResourceName(c.game.res.objects, ArgInt(c, 0))); }

template <class T, T CObject::*Field>
void Get(BuiltinCall& c, RValue& r) {
  const CObject* o = ObjectArg(c);
  r = o != nullptr ? static_cast<double>(o->*Field) : -1.0;
}

template <int32_t CObject::*Field>
void SetInt(BuiltinCall& c, RValue&) {
  if (CObject* o = ObjectArg(c)) o->*Field = ArgInt(c, 1);
}
template <bool CObject::*Field>
void SetBool(BuiltinCall& c, RValue&) {
  if (CObject* o = ObjectArg(c)) o->*Field = ArgBool(c, 1);
}

// Whether `ancestor` is among the parents of `object` (its parent, the
// parent's parent, ...). The walk is bounded, so a cycle in the data ends.
bool HasAncestor(const World& world, int object, int ancestor) {
  const int count = world.Game().res.objects.Count();
  for (int o = world.ParentOf(object), steps = 0; o >= 0 && steps <= count; o = world.ParentOf(o), ++steps)
    if (o == ancestor) return true;
  return false;
}

void SetParent(BuiltinCall& c, RValue&) {
  CObject* o = ObjectArg(c);
  if (o == nullptr) return;
  World& world = WorldOf(c.game);
  const int object = ArgInt(c, 0), parent = ArgInt(c, 1);
  if (parent < 0) {
    o->parent = -1;
  } else {
    if (!world.ObjectExists(parent)) return ReportRunError(c, msg::kMissingParent);
    if (parent == object || HasAncestor(world, parent, object)) return ReportRunError(c, msg::kParentCycle);
    o->parent = parent;
  }
  world.ObjectsChanged();
}

void IsAncestor(BuiltinCall& c, RValue& r) {
  const World& world = WorldOf(c.game);
  r = HasAncestor(world, ArgInt(c, 0), ArgInt(c, 1)) ? 1.0 : 0.0;
}

void Add(BuiltinCall& c, RValue& r) {
  const int index = NewResource(c.game.res.objects, kNewObjectPrefix);
  WorldOf(c.game).ObjectsChanged();
  r = static_cast<double>(index);
}

// Instances of a deleted object stay (they belong to no object now) and are
// found by id only; the object's events go with it.
void Delete(BuiltinCall& c, RValue&) {
  const int object = ArgInt(c, 0);
  World& world = WorldOf(c.game);
  if (!DeleteResource(c.game.res.objects, object)) return ReportRunError(c, msg::kDeleteMissingObject);
  std::vector<std::pair<int, int>> events;
  world.Events().ForEachEvent(object, [&](int type, int number) { events.emplace_back(type, number); });
  for (const auto& [type, number] : events) world.Events().Set(object, type, number, nullptr);
  world.ObjectsChanged();
}

// The stored event (type, number) of the object, made when missing; null
// for a type or number no event has.
CEvent* StoredEvent(CObject& o, int type, int number, bool make) {
  if (type < 0 || type >= kEventTypeCount || number < 0 || number >= kEventNumberLimit) return nullptr;
  auto& events = o.events[static_cast<size_t>(type)];
  auto& present = o.present[static_cast<size_t>(type)];
  if (static_cast<int>(events.size()) <= number) {
    if (!make) return nullptr;
    events.resize(static_cast<size_t>(number) + 1);
  }
  if (present.size() < events.size()) present.resize(events.size(), false);
  if (make) present[static_cast<size_t>(number)] = true;
  return &events[static_cast<size_t>(number)];
}

void EventClear(BuiltinCall& c, RValue&) {
  CObject* o = ObjectArg(c);
  if (o == nullptr) return;
  const int type = ArgInt(c, 1), number = ArgInt(c, 2);
  if (CEvent* event = StoredEvent(*o, type, number, false)) event->actions.clear();
  World& world = WorldOf(c.game);
  world.Events().Set(ArgInt(c, 0), type, number, nullptr);
  world.BuildEventLists();
}

void EventAdd(BuiltinCall& c, RValue&) {
  CObject* o = ObjectArg(c);
  if (o == nullptr) return;
  const int type = ArgInt(c, 1), number = ArgInt(c, 2);
  CEvent* event = StoredEvent(*o, type, number, true);
  if (event == nullptr) return;
  ActionListPtr actions;
  if (!AppendCodeAction(c.game, *event, ArgText(c, 3), actions)) return;
  World& world = WorldOf(c.game);
  world.Events().Set(ArgInt(c, 0), type, number, std::move(actions));
  world.BuildEventLists();
}

constexpr BuiltinFunction kFunctions[] = {
    {"object_exists", 1, Exists},
    {"object_name", 1, Name},
    {"object_get_name", 1, Name},
    {"object_get_sprite", 1, Get<int32_t, &CObject::sprite>},
    {"object_get_solid", 1, Get<bool, &CObject::solid>},
    {"object_get_visible", 1, Get<bool, &CObject::visible>},
    {"object_get_depth", 1, Get<int32_t, &CObject::depth>},
    {"object_get_persistent", 1, Get<bool, &CObject::persistent>},
    {"object_get_mask", 1, Get<int32_t, &CObject::mask>},
    {"object_get_parent", 1, Get<int32_t, &CObject::parent>},
    {"object_set_sprite", 2, SetInt<&CObject::sprite>},
    {"object_set_solid", 2, SetBool<&CObject::solid>},
    {"object_set_visible", 2, SetBool<&CObject::visible>},
    {"object_set_depth", 2, SetInt<&CObject::depth>},
    {"object_set_persistent", 2, SetBool<&CObject::persistent>},
    {"object_set_mask", 2, SetInt<&CObject::mask>},
    {"object_set_parent", 2, SetParent},
    {"object_is_ancestor", 2, IsAncestor},
    {"object_add", 0, Add},
    {"object_delete", 1, Delete},
    {"object_event_clear", 3, EventClear},
    {"object_event_add", 4, EventAdd},
};

}  // namespace

BuiltinFamily ObjectFunctions() { return kFunctions; }

}  // namespace ludora
