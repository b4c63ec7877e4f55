#include "script/variables_builtin.h"

#include <unistd.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <set>

#include "script/instance.h"
#include "script/number.h"
#include "shell/context.h"
#include "shell/paths.h"

namespace ludora {
namespace {

constexpr int kStoreStride = 64;  // store key: id * 64 + index

// ---- placeholder accessors: a store per game or per instance ----

int StoreIndex(const RBuiltinVariable& e, int index) {
  if (e.array_length == 0) return 0;
  return index >= 0 && index < e.array_length ? index : 0;
}

std::unordered_map<int, RValue>& StoreOf(GameContext& game, const RBuiltinVariable& e, CInstance* inst) {
  return e.instance_scope && inst != nullptr ? inst->builtin_store : game.script.builtin_store;
}

const RBuiltinVariable* Entry(int id) { return BuiltinVariables().At(id); }

// One getter and setter per entry id, so the placeholder knows its entry.
template <int Id>
bool StoreGet(GameContext& game, CInstance* inst, int index, RValue& out) {
  const RBuiltinVariable& e = *Entry(Id);
  auto& store = StoreOf(game, e, inst);
  auto it = store.find(Id * kStoreStride + StoreIndex(e, index));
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
  return {&StoreGet<Ids>...};
}
template <int... Ids>
constexpr std::array<VariableSetter, sizeof...(Ids)> MakeSetters(std::integer_sequence<int, Ids...>) {
  return {&StoreSet<Ids>...};
}
constexpr int kPlaceholderSlots = 200;
constexpr auto kStoreGetters = MakeGetters(std::make_integer_sequence<int, kPlaceholderSlots>());
constexpr auto kStoreSetters = MakeSetters(std::make_integer_sequence<int, kPlaceholderSlots>());

// ---- the accessors the script layer serves itself ----

template <int K>
bool GetArgument(GameContext& game, CInstance*, int, RValue& out) {
  out = game.script.arguments[K];
  return true;
}
template <int K>
bool SetArgument(GameContext& game, CInstance*, int, const RValue& v) {
  game.script.arguments[K] = v;
  return true;
}
template <int... K>
constexpr std::array<VariableGetter, 16> ArgumentGetters(std::integer_sequence<int, K...>) {
  return {&GetArgument<K>...};
}
template <int... K>
constexpr std::array<VariableSetter, 16> ArgumentSetters(std::integer_sequence<int, K...>) {
  return {&SetArgument<K>...};
}

int ArgumentIndex(int index) { return index >= 0 && index < 16 ? index : 0; }
bool GetArgumentArray(GameContext& game, CInstance*, int index, RValue& out) {
  out = game.script.arguments[ArgumentIndex(index)];
  return true;
}
bool SetArgumentArray(GameContext& game, CInstance*, int index, const RValue& v) {
  game.script.arguments[ArgumentIndex(index)] = v;
  return true;
}

bool GetErrorOccurred(GameContext& game, CInstance*, int, RValue& out) {
  out = game.script.error_occurred ? 1.0 : 0.0;
  return true;
}
bool SetErrorOccurred(GameContext& game, CInstance*, int, const RValue& v) {
  game.script.error_occurred = IsTrue(v.Real());
  return true;
}
bool GetErrorLast(GameContext& game, CInstance*, int, RValue& out) {
  out = RValue(std::string_view(game.script.error_last));
  return true;
}
bool SetErrorLast(GameContext& game, CInstance*, int, const RValue& v) {
  game.script.error_last = v.TextCopy();
  return true;
}

bool GetVersion(GameContext&, CInstance*, int, RValue& out) {
  out = 800.0;
  return true;
}
bool GetGameId(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(game.shell.game_id);
  return true;
}
bool GetDebugMode(GameContext& game, CInstance*, int, RValue& out) {
  out = game.shell.debug_mode ? 1.0 : 0.0;
  return true;
}
// Directories reach the game as game strings (Windows-1252).
bool GetTempDirectory(GameContext& game, CInstance*, int, RValue& out) {
  out = RValue(std::string_view(FileSystemTextToGame(game.shell.temp_directory)));
  return true;
}
bool GetWorkingDirectory(GameContext&, CInstance*, int, RValue& out) {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  out = RValue(std::string_view(FileSystemTextToGame(dir)));
  return true;
}
// Where the game's own files lie: beside the game file, which is the
// runner's executable when the game data is appended to it.
bool GetProgramDirectory(GameContext& game, CInstance*, int, RValue& out) {
  std::error_code ec;
  const std::string& game_file = game.runtime.launch.game_file;
  const std::filesystem::path file = game_file.empty() ? std::filesystem::read_symlink("/proc/self/exe", ec)
                                                       : std::filesystem::absolute(game_file, ec);
  std::string dir = file.lexically_normal().parent_path().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  out = RValue(std::string_view(FileSystemTextToGame(dir)));
  return true;
}
bool GetSecureMode(GameContext& game, CInstance*, int, RValue& out) {
  out = game.runtime.secure_mode ? 1.0 : 0.0;
  return true;
}

bool GetCurrentTime(GameContext&, CInstance*, int, RValue& out) {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  out = static_cast<double>(static_cast<uint32_t>(ms));
  return true;
}

template <int Field>
bool GetDatePart(GameContext&, CInstance*, int, RValue& out) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const int parts[] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday + 1, t.tm_hour, t.tm_min, t.tm_sec};
  out = static_cast<double>(parts[Field]);
  return true;
}

template <int EventContext::*Field>
bool GetEventField(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(game.script.event.*Field);
  return true;
}

bool GetId(GameContext&, CInstance* inst, int, RValue& out) {
  out = inst ? static_cast<double>(inst->id) : 0.0;
  return true;
}
bool GetObjectIndex(GameContext&, CInstance* inst, int, RValue& out) {
  out = inst ? static_cast<double>(inst->object_index) : 0.0;
  return true;
}

bool GetInstanceCount(GameContext& game, CInstance*, int, RValue& out) {
  int n = 0;
  if (game.script.world != nullptr) {
    std::vector<CInstance*> all;
    game.script.world->CollectInstances(-3, all);
    for (CInstance* i : all) n += i->Alive() ? 1 : 0;
  }
  out = static_cast<double>(n);
  return true;
}
bool GetInstanceId(GameContext& game, CInstance*, int index, RValue& out) {
  std::vector<CInstance*> all;
  if (game.script.world != nullptr) game.script.world->CollectInstances(-3, all);
  out = index >= 0 && index < static_cast<int>(all.size()) ? static_cast<double>(all[index]->id) : -4.0;
  return true;
}

// The alarms: outside 0..11 a read gives -1 and a write is ignored.
bool GetAlarm(GameContext&, CInstance* inst, int index, RValue& out) {
  out = -1.0;
  if (inst == nullptr || index < 0 || index >= 12) return true;
  auto it = inst->builtin_store.find(BuiltinVariables().IndexOf("alarm") * kStoreStride + index);
  if (it != inst->builtin_store.end()) out = it->second;
  return true;
}
bool SetAlarm(GameContext&, CInstance* inst, int index, const RValue& v) {
  if (inst == nullptr || index < 0 || index >= 12) return true;
  inst->builtin_store[BuiltinVariables().IndexOf("alarm") * kStoreStride + index] = RValue(RoundHalfEven(v.Real()));
  return true;
}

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

const char* const kInstanceNames[] = {
    "x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed", "direction", "speed",
    "friction", "gravity", "gravity_direction", "object_index", "id", "alarm", "solid", "visible",
    "persistent", "depth", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom", "sprite_index",
    "image_index", "image_single", "image_number", "sprite_width", "sprite_height", "sprite_xoffset",
    "sprite_yoffset", "image_xscale", "image_yscale", "image_angle", "image_alpha", "image_blend",
    "image_speed", "mask_index", "path_index", "path_position", "path_positionprevious", "path_speed",
    "path_scale", "path_orientation", "path_endaction", "timeline_index", "timeline_position",
    "timeline_speed", "timeline_running", "timeline_loop"};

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
  if (name == "background_color" || name == "background_showcolor" || name == "view_enabled" ||
      name == "view_current")
    return 0;
  if (name.starts_with("background_") || name.starts_with("view_")) return 8;
  return 0;
}

struct OwnAccessor {
  const char* name;
  VariableGetter getter;
  VariableSetter setter;
};

const OwnAccessor kOwnAccessors[] = {
    {"argument", &GetArgumentArray, &SetArgumentArray},
    {"game_id", &GetGameId, nullptr},
    {"working_directory", &GetWorkingDirectory, nullptr},
    {"temp_directory", &GetTempDirectory, nullptr},
    {"program_directory", &GetProgramDirectory, nullptr},
    {"instance_count", &GetInstanceCount, nullptr},
    {"instance_id", &GetInstanceId, nullptr},
    {"current_time", &GetCurrentTime, nullptr},
    {"current_year", &GetDatePart<0>, nullptr},
    {"current_month", &GetDatePart<1>, nullptr},
    {"current_day", &GetDatePart<2>, nullptr},
    {"current_weekday", &GetDatePart<3>, nullptr},
    {"current_hour", &GetDatePart<4>, nullptr},
    {"current_minute", &GetDatePart<5>, nullptr},
    {"current_second", &GetDatePart<6>, nullptr},
    {"event_type", &GetEventField<&EventContext::event_type>, nullptr},
    {"event_number", &GetEventField<&EventContext::event_number>, nullptr},
    {"event_object", &GetEventField<&EventContext::object_index>, nullptr},
    {"event_action", &GetEventField<&EventContext::action_index>, nullptr},
    {"debug_mode", &GetDebugMode, nullptr},
    {"secure_mode", &GetSecureMode, nullptr},
    {"error_occurred", &GetErrorOccurred, &SetErrorOccurred},
    {"error_last", &GetErrorLast, &SetErrorLast},
    {"ludora_version", &GetVersion, nullptr},
    {"object_index", &GetObjectIndex, nullptr},
    {"id", &GetId, nullptr},
    {"alarm", &GetAlarm, &SetAlarm},
};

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
  by_name_.emplace(e.name, e.id);
  entries_.push_back(std::move(e));
}

void BuiltinVariableRegistry::RegisterAll() {
  static constexpr auto arg_get = ArgumentGetters(std::make_integer_sequence<int, 16>());
  static constexpr auto arg_set = ArgumentSetters(std::make_integer_sequence<int, 16>());
  auto add = [this](std::string_view name, bool instance_scope) {
    const int id = static_cast<int>(entries_.size());
    const bool read_only = ReadOnlyNames().contains(name);
    Register(name, kStoreGetters[id], read_only ? nullptr : kStoreSetters[id], StringNames().contains(name),
             instance_scope, ArrayLength(name));
  };
  for (const char* name : kGlobalNames) add(name, false);
  for (const char* name : kInstanceNames) add(name, true);
  for (int k = 0; k < 16; ++k) Bind("argument" + std::to_string(k), arg_get[k], arg_set[k]);
  for (const OwnAccessor& a : kOwnAccessors) Bind(a.name, a.getter, a.setter);
}

int BuiltinVariableRegistry::IndexOf(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? -1 : it->second;
}

void BuiltinVariableRegistry::Bind(std::string_view name, VariableGetter getter, VariableSetter setter) {
  const int id = IndexOf(name);
  if (id < 0) return;
  RBuiltinVariable& e = entries_[id];
  e.getter = getter;
  if (e.settable) e.setter = setter;
  e.settable = e.setter != nullptr;
}

BuiltinVariableRegistry& MutableBuiltinVariables() {
  static BuiltinVariableRegistry registry;
  return registry;
}

bool ReadInstanceVariable(GameContext& game, CInstance* inst, int id, int index, RValue& out) {
  if (id < kBuiltinVariableLimit) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    return e != nullptr && e->getter(game, inst, index, out);
  }
  return inst != nullptr && inst->variables.Get(id, index, out);
}

bool WriteInstanceVariable(GameContext& game, CInstance* inst, int id, int index, const RValue& value) {
  if (id < kBuiltinVariableLimit) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    return e != nullptr && e->settable && e->setter(game, inst, index, value);
  }
  if (inst == nullptr) return false;
  inst->variables.Set(id, index, value);
  return true;
}

std::string VariableName(const GameContext& game, int id) {
  if (id < kFirstUserVariable) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    return e ? e->name : "<unknown built-in variable>";
  }
  return game.script.variable_names.NameOf(id);
}

int ArgumentVariableId(int k) { return 2 + k; }
int ArgumentArrayId() { return 1; }

}  // namespace ludora
