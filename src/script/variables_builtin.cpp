/*
 * Serves the built-in variables through a registry of getters and setters whose ids are positions
 * in two fixed name lists. RegisterAll first gives each name a placeholder accessor backed by the
 * game's builtin_store, then Bind replaces it where an owner's table supplies a getter. After that
 * the registry is handed out only as const, so ids and entries stay put. ReadInstanceVariable and
 * WriteInstanceVariable choose by id between an entry's accessors and the instance's own variable
 * list.
 */
#include "script/variables_builtin.h"

#include <unistd.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <set>

#include "script/instance.h"
#include "script/number.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Keys of argument (id 1) run from 64 to 79, and the next id starts at 128. The array lengths 8,
// 12 and 16 fit in the stride.
constexpr int kStoreStride = 64;  // store key: id * 64 + index

// ---- placeholder accessors: a store per game or per instance ----

int StoreIndex(const RBuiltinVariable& e, int index) {
  if (e.array_length == 0) return 0;
  // An index outside the array falls back to element 0, for reads and writes alike.
  return index >= 0 && index < e.array_length ? index : 0;
}

// Every instance variable has its owner, so the store is the game's.
std::unordered_map<int, RValue>& StoreOf(GameContext& game, const RBuiltinVariable&, CInstance*) {
  return game.script->builtin_store;
}

const RBuiltinVariable* Entry(int id) { return BuiltinVariables().At(id); }

// One getter and setter per entry id, so the placeholder knows its entry.
template <int Id>
bool StoreGet(GameContext& game, CInstance* inst, int index, RValue& out) {
  // Not null, because RegisterAll puts this getter only into the entry whose id is Id.
  const RBuiltinVariable& e = *Entry(Id);
  auto& store = StoreOf(game, e, inst);
  auto it = store.find(Id * kStoreStride + StoreIndex(e, index));
  // find adds nothing to the store, so a variable never written reads as "" or 0, by its declared
  // type, without leaving an entry behind.
  if (it != store.end()) out = it->second;
  else if (e.is_string) out = RValue(std::string_view());
  else out = RValue(0.0);
  return true;
}

template <int Id>
bool StoreSet(GameContext& game, CInstance* inst, int index, const RValue& value) {
  const RBuiltinVariable& e = *Entry(Id);
  // Setters take the field they need without a check: a string given to a
  // real variable is 0, a real given to a string variable is "".
  RValue stored = e.is_string ? RValue(value.Text()) : RValue(value.Real());
  StoreOf(game, e, inst)[Id * kStoreStride + StoreIndex(e, index)] = std::move(stored);
  return true;
}

template <int... Ids>
constexpr std::array<VariableGetter, sizeof...(Ids)> MakeGetters(std::integer_sequence<int, Ids...>) {
  // The pack expands in order, so position 5 holds the getter compiled for id 5, which lets
  // RegisterAll pick by id.
  return {&StoreGet<Ids>...};
}
template <int... Ids>
constexpr std::array<VariableSetter, sizeof...(Ids)> MakeSetters(std::integer_sequence<int, Ids...>) {
  return {&StoreSet<Ids>...};
}
// RegisterAll indexes both arrays by id without a bounds check, so the two name lists together
// must not pass this number.
constexpr int kPlaceholderSlots = 200;
constexpr auto kStoreGetters = MakeGetters(std::make_integer_sequence<int, kPlaceholderSlots>());
constexpr auto kStoreSetters = MakeSetters(std::make_integer_sequence<int, kPlaceholderSlots>());

// ---- the table ----

const char* const kGlobalNames[] = {
    "argument_relative", "argument", "argument0", "argument1", "argument2", "argument3", "argument4",
    "argument5", "argument6", "argument7", "argument8", "argument9", "argument10", "argument11",
    "argument12", "argument13", "argument14", "argument15", "room", "room_first", "room_last",
    "transition_kind", "transition_steps", "score", "lives", "health", "game_id", "working_directory",
    "temp_directory", "program_directory", "instance_count", "instance_id", "room_width", "room_height",
    "room_caption", "room_speed", "room_persistent", "background_color", "background_showcolor",
    "background_visible", "background_foreground", "background_index", "background_x", "background_y",
    "background_width", "background_height", "background_htiled", "background_vtiled",
    "background_xscale", "background_yscale", "background_hspeed", "background_vspeed",
    "background_blend", "background_alpha", "view_enabled", "view_current", "view_visible",
    "view_xview", "view_yview", "view_wview", "view_hview", "view_xport", "view_yport", "view_wport",
    "view_hport", "view_angle", "view_hborder", "view_vborder", "view_hspeed", "view_vspeed",
    "view_object", "mouse_x", "mouse_y", "mouse_button", "mouse_lastbutton", "keyboard_key",
    "keyboard_lastkey", "keyboard_lastchar", "keyboard_string", "cursor_sprite", "show_score",
    "show_lives", "show_health", "caption_score", "caption_lives", "caption_health", "fps",
    "current_time", "current_year", "current_month", "current_day", "current_weekday", "current_hour",
    "current_minute", "current_second", "event_type", "event_number", "event_object", "event_action",
    "secure_mode", "debug_mode", "error_occurred", "error_last", "ludora_version"};

// Ids here continue after the last of kGlobalNames, so adding or moving a name in either list
// shifts the ids behind it.
const char* const kInstanceNames[] = {
    "x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed", "direction", "speed",
    "friction", "gravity", "gravity_direction", "object_index", "id", "alarm", "solid", "visible",
    "persistent", "depth", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom", "sprite_index",
    "image_index", "image_single", "image_number", "sprite_width", "sprite_height", "sprite_xoffset",
    "sprite_yoffset", "image_xscale", "image_yscale", "image_angle", "image_alpha", "image_blend",
    "image_speed", "mask_index", "path_index", "path_position", "path_positionprevious", "path_speed",
    "path_scale", "path_orientation", "path_endaction", "timeline_index", "timeline_position",
    "timeline_speed", "timeline_running", "timeline_loop"};

// A name listed here is registered without a setter, and Bind then ignores any setter its owner
// supplies.
const std::set<std::string_view>& ReadOnlyNames() {
  static const std::set<std::string_view> names{
      "argument_relative", "room_first", "room_last", "game_id", "working_directory", "temp_directory",
      "program_directory", "instance_count", "instance_id", "room_width", "room_height",
      "background_width", "background_height", "view_current", "mouse_x", "mouse_y", "fps",
      "current_time", "current_year", "current_month", "current_day", "current_weekday", "current_hour",
      "current_minute", "current_second", "event_type", "event_number", "event_object", "event_action",
      "secure_mode", "debug_mode", "ludora_version", "object_index", "id", "bbox_left", "bbox_right",
      "bbox_top", "bbox_bottom", "image_number", "sprite_width", "sprite_height", "sprite_xoffset",
      "sprite_yoffset", "path_index"};
  return names;
}

// Decides is_string, by which the placeholder store converts on writing and picks the default on
// reading.
const std::set<std::string_view>& StringNames() {
  static const std::set<std::string_view> names{
      "working_directory", "temp_directory", "program_directory", "room_caption", "keyboard_lastchar",
      "keyboard_string", "caption_score", "caption_lives", "caption_health", "error_last"};
  return names;
}

int ArrayLength(std::string_view name) {
  if (name == "argument") return 16;
  if (name == "alarm") return 12;
  if (name == "instance_id") return INT_MAX;  // the active list's length, checked by its getter
  // Tested before the prefixes below, which would otherwise give these single values a length of
  // 8.
  if (name == "background_color" || name == "background_showcolor" || name == "view_enabled" ||
      name == "view_current")
    return 0;
  if (name.starts_with("background_") || name.starts_with("view_")) return 8;
  return 0;
}

}  // namespace

BuiltinVariableRegistry::BuiltinVariableRegistry() { RegisterAll(); }

void BuiltinVariableRegistry::Register(std::string_view name, VariableGetter getter, VariableSetter setter,
                                       bool is_string, bool instance_scope, int array_length) {
  if (entries_.size() >= kMaxBuiltinVariables) {
    std::cerr << "INTERNAL ERROR: Adding too many variables\n";
    return;
  }
  RBuiltinVariable e;
  e.name = std::string(name);
  e.getter = getter;
  e.setter = setter;
  e.settable = setter != nullptr;
  e.is_string = is_string;
  e.instance_scope = instance_scope;
  e.array_length = array_length;
  e.id = static_cast<int>(entries_.size());
  // emplace keeps an existing key, so a repeated name still resolves to its first entry. It has to
  // come before the move below, which takes the name out of e.
  by_name_.emplace(e.name, e.id);
  entries_.push_back(std::move(e));
}

// Runs while the static in BuiltinVariables is being constructed, so nothing called from here may
// call BuiltinVariables itself. Storing the accessors' addresses does not run them.
void BuiltinVariableRegistry::RegisterAll() {
  auto add = [this](std::string_view name, bool instance_scope) {
    const int id = static_cast<int>(entries_.size());
    const bool read_only = ReadOnlyNames().contains(name);
    Register(name, kStoreGetters[id], read_only ? nullptr : kStoreSetters[id], StringNames().contains(name),
             instance_scope, ArrayLength(name));
  };
  for (const char* name : kGlobalNames) add(name, false);
  for (const char* name : kInstanceNames) add(name, true);
  // Binding comes after all names are registered, since Bind skips a name it cannot find.
  for (BuiltinVariableTable table : BuiltinVariableOwners()) {
    for (const BuiltinVariableAccessor& a : table) {
      if (a.getter != nullptr) Bind(a.name, a.getter, a.setter, a.field);
    }
  }
}

int BuiltinVariableRegistry::IndexOf(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? -1 : it->second;
}

void BuiltinVariableRegistry::Bind(std::string_view name, VariableGetter getter, VariableSetter setter,
                                   const InstanceField& field) {
  const int id = IndexOf(name);
  if (id < 0) return;
  RBuiltinVariable& e = entries_[id];
  e.getter = getter;
  e.field = field;
  // A direct write bypasses the setter, so a read-only name must lose that permission as well.
  if (!e.settable) e.field.write_direct = false;
  if (e.settable) e.setter = setter;
  e.settable = e.setter != nullptr;
}

const BuiltinVariableRegistry& BuiltinVariables() {
  static const BuiltinVariableRegistry registry;
  return registry;
}

std::vector<std::string_view> BuiltinVariableNames() {
  // Taken from the lists in the order RegisterAll adds them, so a name's position here is its id,
  // and the registry need not be built.
  std::vector<std::string_view> names(std::begin(kGlobalNames), std::end(kGlobalNames));
  names.insert(names.end(), std::begin(kInstanceNames), std::end(kInstanceNames));
  return names;
}

bool ReadInstanceVariable(GameContext& game, CInstance* inst, int id, int index, RValue& out) {
  // Ids below 10000 belong to the registry even where no entry exists: At gives null for 9999 and
  // the read fails. A null inst is passed on to the getter as it is; only the branch for user ids
  // tests it.
  if (id < kBuiltinVariableLimit) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    return e != nullptr && e->getter(game, inst, index, out);
  }
  return inst != nullptr && inst->variables.Get(id, index, out);
}

bool WriteInstanceVariable(GameContext& game, CInstance* inst, int id, int index, const RValue& value) {
  if (id < kBuiltinVariableLimit) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    // A read-only entry has no setter, so settable is tested before the call and the write reports
    // false.
    return e != nullptr && e->settable && e->setter(game, inst, index, value);
  }
  if (inst == nullptr) return false;
  inst->variables.Set(id, index, value);
  return true;
}

std::string VariableName(const GameContext& game, int id) {
  // The bound is the first user id, not kBuiltinVariableLimit, so ids from 10000 to 99999 are also
  // reported as unknown built-ins.
  if (id < kFirstUserVariable) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    return e ? e->name : "<unknown built-in variable>";
  }
  return game.script->variable_names.NameOf(id);
}

// Follows from kGlobalNames, where argument_relative is 0, argument is 1 and argument0 is 2, which
// makes argument15 17. Moving those names means changing both functions.
int ArgumentVariableId(int k) { return 2 + k; }
int ArgumentArrayId() { return 1; }

}  // namespace ludora
