// Actions and the records made of them: events of objects and moments of
// time lines.
#include <algorithm>
#include <array>

#include "file_access.h"
#include "pack_error.h"
#include "project_parts.h"
#include "gamefile/record_fields.h"
#include "resource_files.h"

namespace ludora::pack {
namespace {

// The position is the event type's number, so the order must not change. The names appear in the
// JSON and in code file names, and EventType matches them when reading, so renaming one makes
// existing projects unreadable.
constexpr std::array<const char*, kEventTypeCount> kEventTypeNames = {
    "create", "destroy", "alarm", "step", "collision", "keyboard",
    "mouse", "other", "draw", "keypress", "keyrelease", "trigger"};
// The position of "collision" above. For this type the event number is the index of the other
// object, so it is written and read as a resource reference.
constexpr int kCollisionEvent = 4;
// Event numbers above this are refused by the runner's reader.
constexpr int32_t kMaxEventNumber = 99999;

// The action a piece of code makes: kind 7 runs its first argument.
CAction CodeAction(const std::string& code) {
  // Fields not set here keep the record's defaults. SaveAction leaves out whatever equals this
  // action and LoadAction starts from it, so changing a value here changes the meaning of project
  // files already written.
  CAction a;
  a.kind = 7;
  a.execution_type = 2;
  a.has_apply_to = true;
  a.argument_count = 1;
  a.argument_kinds = {1};
  a.argument_texts = {code};
  return a;
}

// A call of a function with expression arguments.
CAction FunctionAction(const std::string& name, const std::vector<std::string>& arguments) {
  // Like CodeAction, this is shared by saving and loading. Count and kinds follow from the
  // arguments: two arguments give a count of 2 and kinds {0, 0}, so neither needs to be written.
  CAction a;
  a.execution_type = 1;
  a.function_name = name;
  a.has_apply_to = true;
  a.argument_count = static_cast<int32_t>(arguments.size());
  a.argument_kinds.assign(arguments.size(), 0);
  a.argument_texts = arguments;
  return a;
}

// Writes the action with nothing left out. SaveAction calls it for both the action and its
// shorthand, so the two results have the same keys and can be compared one by one.
Json FullActionJson(const CAction& a, const GameResources& res) {
  Json j;
  JsonOut out(j, &res);
  Fields(out, a);
  j["argument_kinds"] = a.argument_kinds;
  Json texts = Json::array();
  for (const std::string& t : a.argument_texts) texts.push_back(ToUtf8(t));
  j["arguments"] = texts;
  return j;
}

// An argument is its text, or {"file": "name.code"} for text kept in a file.
std::string LoadArgument(JsonIn& in, const Json& item, const std::string& field, const CodeFiles& files) {
  if (!item.is_object()) return in.ToBytes(item, field);
  JsonIn ref(item, in.file(), field, nullptr);
  std::string file;
  ref("file", file);
  ref.Finish();
  // A missing "file" key leaves the name empty as well, so both cases end here.
  if (file.empty()) in.Fail(field, "must be a text or {\"file\": \"name.code\"}");
  fs::path path = ProjectFile(in.file(), field, files.root, files.dir, file);
  // Records the file as used, so that the closing check of the folder does not refuse it.
  if (files.known != nullptr) NoteEntry(*files.known, file);
  return LoadTextFile(path, files.shown_dir + "/" + file);
}

std::vector<std::string> LoadArguments(JsonIn& in, const CodeFiles& files) {
  std::vector<std::string> texts;
  const Json& list = in.Array("arguments");
  for (size_t i = 0; i < list.size(); ++i) {
    // The index becomes part of the field path, so a message points at, say, "arguments[2]".
    texts.push_back(LoadArgument(in, list[i], in.Field("arguments") + "[" + std::to_string(i) + "]", files));
  }
  if (texts.size() > kMaxActionArguments) in.Fail(in.Field("arguments"), "an action has at most 8 arguments");
  return texts;
}

// Accepts the name or the number: "step" and 3 both give 3. No return follows the loop because
// Fail does not return.
int EventType(JsonIn& in) {
  const Json* t = in.Take("type");
  if (!t) in.Fail(in.Field("type"), "is missing");
  for (size_t i = 0; i < kEventTypeNames.size(); ++i) {
    if (*t == kEventTypeNames[i] || *t == static_cast<int>(i)) return static_cast<int>(i);
  }
  in.Fail(in.Field("type"), "must be 0..11 or one of create, destroy, alarm, step, collision, keyboard, "
                            "mouse, other, draw, keypress, keyrelease, trigger");
}

}  // namespace

// Writes an action in its shortest form: a "code" or "function" shorthand where one fits, plus the
// fields in which the action differs from what that shorthand makes. LoadAction rebuilds the
// shorthand and applies those fields over it.
Json SaveAction(const CAction& a, const GameResources& res, const CodeFiles& files, size_t index) {
  const std::string stem = files.base + "." + std::to_string(index);
  Json head = Json::object();
  CAction shape;
  // Needs at least one argument, since the first one is the code. An action that fits neither
  // shorthand keeps the default `shape`, so its differences from a default record are written.
  if (a.kind == 7 && a.execution_type == 2 && !a.argument_texts.empty()) {
    shape = CodeAction(a.argument_texts[0]);
    SaveCode(head, "code", a.argument_texts[0], files.dir, stem);
  } else if (a.kind == 0 && a.execution_type == 1) {
    shape = FunctionAction(a.function_name, a.argument_texts);
    head["function"] = ToUtf8(a.function_name);
  }
  // Only what differs from the shorthand's action is written.
  Json full = FullActionJson(a, res), base = FullActionJson(shape, res);
  for (auto it = full.begin(); it != full.end(); ++it) {
    // For example, a code action with an argument_count of 2 differs from the shorthand's 1, so
    // that field is written, while a count of 1 is left out.
    if (base[it.key()] != it.value()) head[it.key()] = it.value();
  }
  // The shape was built from these same arguments, so the comparison above dropped them. They have
  // to be put back, as the function's name alone does not give them.
  if (head.contains("function") && !a.argument_texts.empty()) head["arguments"] = full["arguments"];
  if (head.contains("arguments")) {
    for (size_t k = 0; k < a.argument_texts.size(); ++k) {
      // Arguments with line breaks move to files named by position, such as stem.arg1.code, and
      // their entry becomes an object that LoadArgument reads. The ".arg" part keeps them apart
      // from the file of the action's own code.
      if (!BelongsInCodeFile(a.argument_texts[k])) continue;
      const std::string name = SaveCodeFile(files.dir, stem + ".arg" + std::to_string(k), a.argument_texts[k]);
      head["arguments"][k] = Json{{"file", name}};
    }
  }
  return head;
}

// Works in layers: the shorthand sets up a whole action, then the fields present override it, then
// the argument kinds do. The order matters, because the shorthand assigns the entire record and
// would wipe out fields read before it.
CAction LoadAction(JsonIn& in, const CodeFiles& files) {
  CAction a;
  const bool is_code = in.Has("code") || in.Has("code_file");
  if (is_code && in.Has("function")) in.Fail(in.Field("code"), "an action is either code or a function call");
  std::vector<std::string> texts = LoadArguments(in, files);
  if (is_code) {
    // LoadCode needs a set to add the file name to, even when the caller keeps none.
    std::set<std::string> unused;
    a = CodeAction(LoadCode(in, "code", files.root, files.dir, files.shown_dir, files.known ? *files.known : unused));
    // SaveAction writes a code action's list only when it differs from the code alone. That list
    // is complete, first argument included, so it replaces the one made from the code.
    if (in.Has("arguments")) a.argument_texts = texts;
  } else if (const Json* fn = in.Take("function")) {
    a = FunctionAction(in.ToBytes(*fn, in.Field("function")), texts);
  } else {
    // Without a shorthand, the count and kinds are not derived from the list; they come from their
    // own keys or stay at the defaults.
    a.argument_texts = texts;
  }
  Fields(in, a);
  if (const Json* kinds = in.Take("argument_kinds")) {
    // The size is checked before the list is copied, and the kinds made by a shorthand are then
    // replaced as a whole, not merged.
    if (!kinds->is_array() || kinds->size() > kMaxActionArguments) {
      in.Fail(in.Field("argument_kinds"), "must be a list of at most 8 whole numbers");
    }
    a.argument_kinds.clear();
    for (const Json& k : *kinds) {
      if (!k.is_number_integer()) in.Fail(in.Field("argument_kinds"), "must hold whole numbers");
      a.argument_kinds.push_back(k.get<int32_t>());
    }
  }
  // Checked after all layers, so it covers a count from the file as well as one set by a
  // shorthand.
  if (a.argument_count < 0 || a.argument_count > kMaxActionArguments) {
    in.Fail(in.Field("argument_count"), "must be 0..8");
  }
  in.Finish();
  return a;
}

// The position in the list goes into the code file names, so several actions of one event do not
// overwrite each other's files.
Json SaveActions(const CEvent& event, const GameResources& res, const CodeFiles& files) {
  Json list = Json::array();
  for (size_t i = 0; i < event.actions.size(); ++i) list.push_back(SaveAction(event.actions[i], res, files, i));
  return list;
}

// Appends to the event's actions in file order; it does not clear those already there.
void LoadActions(JsonIn& owner, const char* key, CEvent& event, const CodeFiles& files) {
  const Json& list = owner.Array(key);
  for (size_t i = 0; i < list.size(); ++i) {
    JsonIn item = owner.Item(key, i, list[i]);
    event.actions.push_back(LoadAction(item, files));
  }
}

void SaveTimeLines(const GameResources& res, const fs::path& root) {
  fs::path dir = root / "timelines";
  MakeFolder(dir);
  for (int i = 0; i < res.timelines.Count(); ++i) {
    const CTimeLine* tl = res.timelines.Get(i);
    // An empty slot gets no file. The index in the other files' names, together with the table
    // size, lets FillNames restore the gap.
    if (!tl) continue;
    const std::string stem = ResourceStem(i, res.timelines.names[i]);
    Json moments = Json::array();
    for (const TimeLineMoment& m : tl->moments) {
      // The step is unique within a time line, so it keeps the files of different moments apart:
      // the first action of step 30 gets a name ending in ".step_30.0.code". The members for the
      // project root and the known files serve loading only and are left out.
      const CodeFiles files{dir, "timelines", ShortStem(i, stem) + ".step_" + std::to_string(m.step)};
      moments.push_back(Json{{"step", m.step}, {"actions", SaveActions(m.event, res, files)}});
    }
    SaveJsonFile((dir / (stem + ".json")).string(),
                 Json{{"moments", moments}});
  }
}

// Needs the slots and names made by LoadResourceNames. `known` starts with the resource files and
// grows with each code file an action names, so the folder can be checked for strays only after
// the last time line is read.
void LoadTimeLines(GameResources& res, const fs::path& root) {
  fs::path dir = root / "timelines";
  std::vector<ResourceEntry> entries = ListResources(dir, "timelines", {".json"});
  std::set<std::string> known = EntryNames(dir, entries, {".json"});
  for (const ResourceEntry& e : entries) {
    std::string shown = "timelines/" + e.stem + ".json";
    Json j = LoadJsonFile((dir / (e.stem + ".json")).string(), shown);
    JsonIn in(j, shown, "", &res);
    CTimeLine& tl = *res.timelines.Get(e.index);
    const Json& list = in.Array("moments");
    for (size_t i = 0; i < list.size(); ++i) {
      JsonIn m = in.Item("moments", i, list[i]);
      TimeLineMoment moment;
      m("step", moment.step);
      // A step listed twice would leave two moments for one step, so it is refused instead of
      // merged.
      for (const TimeLineMoment& other : tl.moments) {
        if (other.step == moment.step) m.Fail(m.Field("step"), "step " + std::to_string(moment.step) + " is listed twice");
      }
      // The base name is empty because it only serves to make up file names when saving; here the
      // names come from the JSON.
      LoadActions(m, "actions", moment.event, CodeFiles{dir, "timelines", "", root, &known});
      m.Finish();
      tl.moments.push_back(std::move(moment));
    }
    // The runner searches moments by step, so they are kept in step order.
    std::stable_sort(tl.moments.begin(), tl.moments.end(),
                     [](const TimeLineMoment& a, const TimeLineMoment& b) { return a.step < b.step; });
    in.Finish();
  }
  RefuseUnknownEntries(dir, "timelines", known, "<index>_<name>.json files and the code files they name");
}

void SaveObjects(const GameResources& res, const fs::path& root) {
  fs::path dir = root / "objects";
  MakeFolder(dir);
  for (int i = 0; i < res.objects.Count(); ++i) {
    const CObject* o = res.objects.Get(i);
    if (!o) continue;
    const std::string stem = ResourceStem(i, res.objects.names[i]);
    Json j;
    JsonOut out(j, &res);
    Fields(out, *o);
    // Left out when it is the last type, 11. LoadObjects then keeps the record's default, so this
    // value and that default must agree.
    if (o->last_event_type != kEventTypeCount - 1) j["last_event_type"] = o->last_event_type;
    Json events = Json::array();
    for (int t = 0; t < kEventTypeCount; ++t) {
      for (size_t n = 0; n < o->events[t].size(); ++n) {
        // The position in the list is the event number, so the lists have gaps: an object whose
        // only keyboard event is number 37 has 38 slots there, and 37 alone is written. `present`
        // may be shorter than the events, hence the size check first.
        if (n >= o->present[t].size() || !o->present[t][n]) continue;
        Json number = t == kCollisionEvent ? out.RefValue(static_cast<int32_t>(n), RefKind::kObject)
                                           : Json(static_cast<int32_t>(n));
        // Type and number together are unique within an object, so the second action of create
        // event 0 gets a name ending in ".create_0.1.code".
        const CodeFiles files{dir, "objects", ShortStem(i, stem) + "." + kEventTypeNames[t] + "_" + std::to_string(n)};
        events.push_back(Json{{"type", kEventTypeNames[t]}, {"number", number},
                              {"actions", SaveActions(o->events[t][n], res, files)}});
      }
    }
    j["events"] = events;
    SaveJsonFile((dir / (stem + ".json")).string(), j);
  }
}

void LoadObjects(GameResources& res, const fs::path& root) {
  fs::path dir = root / "objects";
  std::vector<ResourceEntry> entries = ListResources(dir, "objects", {".json"});
  std::set<std::string> known = EntryNames(dir, entries, {".json"});
  for (const ResourceEntry& e : entries) {
    std::string shown = "objects/" + e.stem + ".json";
    Json j = LoadJsonFile((dir / (e.stem + ".json")).string(), shown);
    JsonIn in(j, shown, "", &res);
    CObject& o = *res.objects.Get(e.index);
    Fields(in, o);
    // Read before the events, since each event's type is checked against it. With 3, the types
    // create to step are accepted and collision is refused; with -1, no event is.
    in("last_event_type", o.last_event_type);
    if (o.last_event_type < -1 || o.last_event_type >= kEventTypeCount) {
      in.Fail("last_event_type", "must be -1..11");
    }
    const Json& list = in.Array("events");
    for (size_t i = 0; i < list.size(); ++i) {
      JsonIn ev = in.Item("events", i, list[i]);
      int type = EventType(ev);
      if (type > o.last_event_type) ev.Fail(ev.Field("type"), "is above last_event_type");
      int32_t number = 0;
      // Any index is accepted here, because a collision event may refer to an object that no
      // longer exists.
      if (type == kCollisionEvent) ev.Ref("number", number, RefKind::kObject, RefRule::kAnyIndex);
      else ev("number", number);
      // Also bounds the resize below, which makes number + 1 slots: at most 100000.
      if (number < 0 || number > kMaxEventNumber) ev.Fail(ev.Field("number"), "must be 0..99999");
      auto& events = o.events[type];
      auto& present = o.present[type];
      // The slot may not exist yet, so the size is tested before `present` is read.
      if (static_cast<size_t>(number) < present.size() && present[number]) {
        ev.Fail(ev.Field("number"), std::string(kEventTypeNames[type]) + " event " + std::to_string(number) + " is listed twice");
      }
      // Both lists grow together so that they stay the same length. Number 5 in an empty list
      // makes six slots, with 0 to 4 marked as not present, so SaveObjects skips them.
      if (events.size() <= static_cast<size_t>(number)) {
        events.resize(static_cast<size_t>(number) + 1);
        present.resize(static_cast<size_t>(number) + 1, false);
      }
      LoadActions(ev, "actions", events[number], CodeFiles{dir, "objects", "", root, &known});
      present[number] = true;
      ev.Finish();
    }
    in.Finish();
  }
  // Runs after all objects are read, when `known` holds each code file their events name.
  RefuseUnknownEntries(dir, "objects", known, "<index>_<name>.json files and the code files they name");
}

}  // namespace ludora::pack
