/*
 * Turns compiled scripts and event actions into bytecode text. Names are resolved to indexes in
 * the resource tables, which then select the compiled code; a failed lookup gives an empty string.
 */
#include "debugger/code_view.h"

#include "script/bytecode.h"
#include "script/code.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/actions.h"
#include "world/world.h"

namespace ludora {
namespace {

std::string Disassembled(const CCode* code) {
  return code != nullptr && code->program ? DisassembleBytecode(*code) : std::string();
}

}  // namespace

std::string ScriptBytecode(GameContext& game, std::string_view name) {
  const int index = FindResource(game.res.scripts, name);
  const auto& scripts = game.script->scripts;
  if (index < 0 || index >= static_cast<int>(scripts.size())) return "";
  return Disassembled(scripts[static_cast<size_t>(index)].get());
}

std::string EventBytecode(GameContext& game, std::string_view object, int type, int number) {
  const int index = FindResource(game.res.objects, object);
  const ActionListPtr* actions = WorldOf(game).Events().Find(index, type, number);
  if (index < 0 || actions == nullptr || !*actions) return "";
  std::string text;
  int position = 0;
  for (const CompiledAction& action : (*actions)->actions) {
    // Counted before actions without code are skipped, so the heading shows the action's place in
    // the event: if only the second has code, the text starts with "; action 2".
    ++position;
    std::string part = Disassembled(action.code.get());
    for (const auto& argument : action.arguments) part += Disassembled(argument.get());
    if (part.empty()) continue;
    text += "; action " + std::to_string(position) + "\n" + part;
  }
  // Tells an event that exists but holds no code from a missing one, which gives "".
  return text.empty() ? "; no code\n" : text;
}

}  // namespace ludora
