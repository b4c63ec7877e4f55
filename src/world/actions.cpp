// Preparing actions after loading: set-variable and code actions become
// code, code is compiled, arguments are compiled and constant ones folded.
#include "world/actions.h"

#include <algorithm>
#include <string>

#include "script/compiler.h"
#include "script/errors.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/world.h"

namespace ludora {
namespace {

// Kinds not named here, including the 0 that KindAt gives for a missing entry, are compiled as
// expressions.
enum ArgumentKind : int { kArgumentString = 1, kArgumentStringOrExpression = 2, kArgumentText = 15 };

// Always returns false, so that callers can report and give up in one statement.
bool FailCompile(GameContext& game, const std::string& what) {
  HandleError(game, "COMPILATION ERROR in " + what + "\r" + TakeError(*game.script), true);
  return false;
}

const std::string& TextAt(const CAction& a, int i) {
  // Static because a reference to it is returned; a missing text reads as empty instead of running
  // past the vector.
  static const std::string empty;
  return i < static_cast<int>(a.argument_texts.size()) ? a.argument_texts[i] : empty;
}

int KindAt(const CAction& a, int i) { return i < static_cast<int>(a.argument_kinds.size()) ? a.argument_kinds[i] : 0; }

bool IsConstantText(int kind, const std::string& text) {
  if (kind == kArgumentString || kind == kArgumentText) return true;
  // For this kind a leading quote marks an expression: hello is taken literally, while 'hello' or
  // "a" + b is compiled.
  if (kind == kArgumentStringOrExpression) return text.empty() || (text[0] != '\'' && text[0] != '"');
  return false;
}

// Fills exactly one of values[i] and arguments[i] on success. The runner takes a null arguments[i]
// as the sign to use the constant.
bool PrepareArgument(GameContext& game, const CAction& stored, int i, CompiledAction& out) {
  const std::string& text = TextAt(stored, i);
  if (IsConstantText(KindAt(stored, i), text)) {
    out.values[i] = RValue(std::string_view(text));
    return true;
  }
  auto code = std::make_unique<CCode>(text, true);
  if (!CompileCode(game, *code)) return FailCompile(game, "argument " + std::to_string(i));
  if (code->kind == kCodeConstant) {
    out.values[i] = code->value;  // evaluated once, here
  } else {
    out.arguments[i] = std::move(code);
  }
  return true;
}

bool PrepareAction(GameContext& game, const CAction& stored, CompiledAction& out) {
  out.kind = stored.kind;
  out.may_be_relative = stored.may_be_relative;
  out.is_question = stored.is_question;
  out.has_apply_to = stored.has_apply_to;
  out.execution_type = stored.execution_type;
  out.function_index = stored.function_index;
  out.apply_to = stored.apply_to;
  out.relative = stored.relative;
  out.is_not = stored.is_not;
  // The clamp keeps later indexing inside the fixed arrays here and inside the runner's argument
  // array of the same size.
  out.argument_count = std::clamp(stored.argument_count, 0, kMaxActionArguments);
  std::string code_text = stored.code;
  if (stored.kind == kActionSetVariable) {
    // With the texts x and 5 this gives "x = 5", or "x += 5" when relative. The texts are now part
    // of the code, so the argument count drops to 0 and they are not compiled a second time as
    // arguments.
    code_text = TextAt(stored, 0) + (stored.relative ? " += " : " = ") + TextAt(stored, 1);
    out.kind = kActionNormal;
    out.argument_count = 0;
  } else if (stored.kind == kActionCode) {
    code_text = TextAt(stored, 0);
    out.kind = kActionNormal;
    out.argument_count = 0;
  }
  // Only this execution type gets code, whichever kind the text came from. A normal action keeps
  // its arguments as well, and its code sees them as argument0 onwards.
  if (out.execution_type == kExecuteCode) {
    out.code = std::make_unique<CCode>(code_text, false);
    if (!CompileCode(game, *out.code)) return FailCompile(game, "code action");
  }
  for (int i = 0; i < out.argument_count; ++i)
    if (!PrepareArgument(game, stored, i, out)) return false;
  return true;
}

}  // namespace

// out is assigned only after the whole list has compiled, so a failure leaves the caller's list as
// it was.
bool CompileActions(GameContext& game, const std::vector<CAction>& actions, ActionListPtr& out) {
  auto list = std::make_shared<ActionList>();
  list->actions.resize(actions.size());
  for (size_t i = 0; i < actions.size(); ++i)
    if (!PrepareAction(game, actions[i], list->actions[i])) return false;
  if (list->actions.size() == 1) {
    const CompiledAction& a = list->actions[0];
    // These conditions match what Run leaves out: with no arguments to evaluate, no question and
    // self as the only target, Statement would do nothing more.
    list->one_code_action = a.kind == kActionNormal && !a.is_question && a.execution_type == kExecuteCode &&
                            a.code != nullptr && a.argument_count == 0 && (!a.has_apply_to || a.apply_to == kSelf);
  }
  out = std::move(list);
  return true;
}

// The pointer leads into the map, and erasing the event or clearing the table destroys what it
// points to. A caller that runs the list should hold its own copy of the shared pointer.
const ActionListPtr* ObjectEvents::Find(int object, int type, int number) const {
  if (object < 0 || object >= ObjectCount() || type < 0 || type >= kEventTypes) return nullptr;
  const auto& numbers = events_[object][type];
  const auto it = numbers.find(number);
  if (it == numbers.end() || !it->second || it->second->actions.empty()) return nullptr;
  return &it->second;
}

void ObjectEvents::Set(int object, int type, int number, ActionListPtr actions) {
  if (object < 0 || type < 0 || type >= kEventTypes) return;
  // Counted even when the call erases nothing, but not for a rejected object or type.
  ++version_;
  // Grows just far enough: setting object 5 in an empty table makes six entries, the first five
  // without events.
  if (object >= ObjectCount()) events_.resize(object + 1);
  if (actions && !actions->actions.empty()) {
    events_[object][type][number] = std::move(actions);
  } else {
    // Storing nothing for an empty list keeps the rule that a present entry has at least one
    // action.
    events_[object][type].erase(number);
  }
}

bool CompileObjectActionsStep(GameContext& game) {
  World& world = WorldOf(game);
  // Cleared first so that events from an earlier load do not survive. If a list then fails to
  // compile, the table stays partly filled and the event lists are not built.
  world.Events().Clear();
  for (int i = 0; i < game.res.objects.Count(); ++i) {
    const CObject* object = game.res.objects.Get(i);
    if (object == nullptr) continue;
    for (int type = 0; type < kEventTypes; ++type) {
      const auto& events = object->events[type];
      for (int n = 0; n < static_cast<int>(events.size()); ++n) {
        if (events[n].actions.empty()) continue;
        ActionListPtr list;
        if (!CompileActions(game, events[n].actions, list)) return false;
        // The position n in the stored vector becomes the event number; empty events are skipped
        // and leave gaps in the map.
        world.Events().Set(i, type, n, std::move(list));
      }
    }
  }
  // Runs last, once the table holds the events of all objects.
  world.BuildEventLists();
  return true;
}

}  // namespace ludora
