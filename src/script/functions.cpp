/*
 * Gives functions called by name a single integer index and reads that index back. Built-ins are
 * numbered from 0 by their position in the joined families, while scripts and extension functions
 * are offset by their own base constants. ResolveActionFunctions walks objects and then time
 * lines, storing the resolved index in the actions, so it has to run after scripts and extensions
 * are loaded.
 */
#include "script/functions.h"

#include "base/resource_table.h"
#include "shell/context.h"

namespace ludora {

// Extension ids are checked when read against the same base.
static_assert(kExtensionFunctionBase == kExtensionIndexBase);

FunctionTable::FunctionTable(std::span<const BuiltinFamily> families) {
  size_t total = 0;
  for (const BuiltinFamily& family : families) total += family.size();
  entries_.reserve(total);
  for (const BuiltinFamily& family : families)
    for (const BuiltinFunction& f : family) {
      // A repeated name still takes up an entry, so indices stay equal to positions in the
      // concatenation. The key views the family's own record, not the copy in entries_.
      by_name_.try_emplace(std::string_view(f.name), Count());  // the first registration wins
      entries_.push_back(f);
    }
}

int FunctionTable::Find(std::string_view name) const {
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? -1 : it->second;
}

const FunctionTable& Functions() {
  static const FunctionTable table(BuiltinFamilies());
  return table;
}

namespace {

// The first match in package, file and function order wins; the pointer goes into the game's own
// lists, so changing them can invalidate it.
const ExtensionFunction* FindExtensionFunction(const GameContext& game, auto&& match) {
  for (const CExtensionPackage& package : game.res.extensions)
    for (const ExtensionFile& file : package.files)
      for (const ExtensionFunction& f : file.functions)
        if (match(f)) return &f;
  return nullptr;
}

void ResolveEventActions(const GameContext& game, CEvent& event,
                         const std::function<void(const std::string&)>& report) {
  for (CAction& action : event.actions) {
    if (action.execution_type != 1) continue;
    action.function_index = ResolveFunctionName(game, action.function_name);
    // A failed lookup leaves a negative index in the action and the loop carries on.
    if (action.function_index < 0 && report) report("Failed to locate action function " + action.function_name);
  }
}

}  // namespace

int FunctionArgumentCount(const GameContext& game, int index) {
  // The extension range is tested before the script range because its indices also pass the script
  // test. Index 500003 gives id 3.
  if (index >= kExtensionFunctionBase) {
    const int id = index - kExtensionFunctionBase;
    const ExtensionFunction* f = FindExtensionFunction(game, [id](const ExtensionFunction& e) { return e.id == id; });
    return f != nullptr ? f->argument_count : kNoFunctionArgumentCount;
  }
  if (index >= kScriptFunctionBase) return kAnyArgumentCount;
  return Functions().ArgumentCount(index);
}

int ResolveFunctionName(const GameContext& game, std::string_view name) {
  if (name.empty()) return -1;
  // Search order sets precedence: a script hides an extension function or built-in of the same
  // name.
  const int script = FindResource(game.res.scripts, name);
  if (script >= 0) return kScriptFunctionBase + script;
  const ExtensionFunction* f =
      FindExtensionFunction(game, [name](const ExtensionFunction& e) { return e.name == name; });
  if (f != nullptr) return kExtensionFunctionBase + f->id;
  return Functions().Find(name);
}

void ResolveActionFunctions(GameContext& game, const std::function<void(const std::string&)>& report) {
  for (int i = 0; i < game.res.objects.Count(); ++i) {
    CObject* object = game.res.objects.Get(i);
    if (object == nullptr) continue;
    for (auto& events : object->events)
      for (CEvent& event : events) ResolveEventActions(game, event, report);
  }
  for (int i = 0; i < game.res.timelines.Count(); ++i) {
    CTimeLine* timeline = game.res.timelines.Get(i);
    if (timeline == nullptr) continue;
    for (TimeLineMoment& moment : timeline->moments) ResolveEventActions(game, moment.event, report);
  }
}

}  // namespace ludora
