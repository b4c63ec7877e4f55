/*
 * Walks a prepared action list by index: a handler takes the index of a statement, runs it and
 * returns the index after it, or kStop, which travels back up through the nested calls and ends
 * the walk. Blocks, repeats and questions call back into Statement for their bodies and use Skip
 * to step over a body without running it. An ordinary action goes through ForTargets to Execute,
 * which evaluates arguments and then calls a function or runs code. The pending room request in
 * the world is shared state, consulted between steps so that a room change ends the list.
 */
#include "world/action_runner.h"

#include <algorithm>
#include <cstdint>

#include "script/builtin.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/extension_host.h"
#include "script/functions.h"
#include "script/instance_set.h"
#include "script/messages.h"
#include "script/number.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/world.h"

namespace ludora {

// The list is held by reference only, so the caller must keep it alive until Run returns, even if
// the event is replaced meanwhile.
ActionRunner::ActionRunner(GameContext& game, const ActionList& list, CInstance* self, CInstance* other)
    : game_(game), world_(WorldOf(game)), list_(list), self_(self), other_(other) {}

void ActionRunner::Run() {
  if (list_.one_code_action) {
    // What Statement does for this one action, without its turns.
    if (Stopped()) return;
    // Set here as Statement would, because this path bypasses it and the event would otherwise
    // keep an earlier index.
    world_.Event().action_index = 0;
    RValue result;
    // The same null test as in Execute, which this path also bypasses.
    if (self_ != nullptr && other_ != nullptr) RunCodeAction(At(0), self_, other_, result);
    return;
  }
  // kStop is -1, so the test i >= 0 ends the loop on a stop, and reaching Count() ends it
  // normally.
  for (int i = 0; i >= 0 && i < Count();) i = Statement(i);
}

bool ActionRunner::Stopped() const { return world_.RoomRequest() != kRoomRequestNone; }

int ActionRunner::Statement(int i) {
  if (i >= Count() || Stopped()) return kStop;
  // Written before the action runs; after a block or repeat it therefore names the last inner
  // action reached, not the opening one.
  world_.Event().action_index = i;
  const CompiledAction& a = At(i);
  if (a.kind == kActionBeginBlock) return Block(i);
  if (a.kind == kActionRepeat) return Repeat(i);
  if (a.is_question) return Question(i);
  if (a.kind == kActionExit) return kStop;
  RValue result;
  // One result is shared by the targets, which works because Execute resets it first.
  ForTargets(a, [&](CInstance* self, CInstance* other) {
    Execute(a, self, other, result);
    return true;
  });
  // Also returned when the action has just requested another room; the next Statement call notices
  // that and stops.
  return i + 1;
}

int ActionRunner::Block(int i) {
  int j = i + 1;
  // Statement may advance j by several places, so a nested block is consumed whole and its end is
  // not mistaken for this one.
  while (j < Count() && At(j).kind != kActionEndBlock) {
    j = Statement(j);
    if (j == kStop) return kStop;
  }
  // Steps past the end marker. If the list finishes without one, j is already Count() and the
  // minimum keeps the index in range.
  return std::min(j + 1, Count());
}

int ActionRunner::Repeat(int i) {
  const CompiledAction& a = At(i);
  RValue count_value;
  if (a.argument_count > 0) {
    if (a.arguments[0]) {
      // The count is evaluated once, with the runner's own pair, so a body that changes the
      // variables used does not alter the number of rounds. A failed evaluation falls back to a
      // default value.
      if (!RunCodeReporting(game_, *a.arguments[0], self_, other_, count_value)) count_value = RValue();
    } else {
      count_value = a.values[0];
    }
  }
  const int64_t count = RoundToInt64(count_value.Real());
  for (int64_t k = 0; k < count; ++k) {
    // The index the body returns is needed only to detect a stop; each round starts again at i +
    // 1.
    if (Statement(i + 1) == kStop || Stopped()) return kStop;
  }
  // With a count of zero or less the body has not run at all, so the way past it is found by Skip
  // rather than from the loop.
  return Skip(i + 1);
}

int ActionRunner::Question(int i) {
  const CompiledAction& a = At(i);
  bool outcome = true;  // also with no targets at all
  ForTargets(a, [&](CInstance* self, CInstance* other) {
    RValue result;
    const bool ok = Execute(a, self, other, result);
    // A failed evaluation counts as a "no" before is_not is applied, so a negated question then
    // passes. Returning the outcome stops at the first target that fails: all targets have to
    // pass.
    outcome = (ok && IsTrue(result.Real())) != a.is_not;
    return outcome;
  });
  int next;
  if (outcome) {
    next = Statement(i + 1);
    if (next == kStop) return kStop;
    // Example: question 0, block 1 to 3, else 4, action 5. On yes, Statement(1) gives 4, and
    // Skip(5) gives 6. On no, Skip(1) gives 4, and Statement(5) runs the action and gives 6.
    if (next < Count() && At(next).kind == kActionElse) next = Skip(next + 1);
  } else {
    next = Skip(i + 1);
    if (next < Count() && At(next).kind == kActionElse) next = Statement(next + 1);
  }
  return next;
}

int ActionRunner::Skip(int j) const {
  if (j >= Count()) return Count();
  const CompiledAction& a = At(j);
  if (a.kind == kActionBeginBlock) {
    int depth = 0;
    for (int k = j; k < Count(); ++k) {
      if (At(k).kind == kActionBeginBlock) ++depth;
      // Depth returns to zero only at the marker matching the block at j, so inner blocks are
      // passed over.
      if (At(k).kind == kActionEndBlock && --depth == 0) return k + 1;
    }
    return Count();
  }
  // A question or repeat owns the statement after it, so skipping one means skipping that
  // statement too.
  if (a.is_question || a.kind == kActionRepeat) return Skip(j + 1);
  return j + 1;
}

// Self and other are the action's own pair, taken as they are (other
// applies with the two swapped); an object applies the action to each
// instance of its family, which the action may create or destroy. Neither
// all nor an instance id is an action's target.
template <class F>
void ActionRunner::ForTargets(const CompiledAction& a, F&& f) {
  const int target = a.has_apply_to ? a.apply_to : kSelf;
  switch (KindOf(target, Accept::kSelfOther | Accept::kObjects)) {
    case TargetKind::kSelf: f(self_, other_); return;
    case TargetKind::kOther:
      if (other_ != nullptr) f(other_, self_);
      return;
    case TargetKind::kObject: {
      // The loop walks a snapshot because the action may change the set of instances while it
      // runs.
      const InstanceSnapshot snapshot = InstanceSet(game_, self_, other_, target, Accept::kObjects).Snapshot();
      for (CInstance* inst : snapshot.List()) {
        // An instance destroyed by an earlier round is still in the snapshot and must be passed
        // over.
        if (!inst->Alive()) continue;
        if (!f(inst, other_) || Stopped()) return;
      }
      return;
    }
    default: return;
  }
}

bool ActionRunner::Execute(const CompiledAction& a, CInstance* self, CInstance* other, RValue& result) {
  result = RValue();
  if (self == nullptr || other == nullptr) return false;
  if (a.execution_type == kExecuteFunction) {
    // Handlers such as SetMotion read this flag from the world, as the call record carries only
    // the instances and arguments.
    world_.argument_relative = a.may_be_relative && a.relative;
    RValue args[kMaxActionArguments];
    if (!EvaluateArguments(a, self, other, args)) return false;
    CallFunction(a, self, other, args, result);
    return true;
  }
  if (a.execution_type == kExecuteCode && a.code) return RunCodeAction(a, self, other, result);
  // Actions with nothing to execute count as having succeeded.
  return true;
}

bool ActionRunner::EvaluateArguments(const CompiledAction& a, CInstance* self, CInstance* other, RValue* out) {
  for (int i = 0; i < a.argument_count; ++i) {
    if (!a.arguments[i]) {
      out[i] = a.values[i];
    } else if (!RunCodeReporting(game_, *a.arguments[i], self, other, out[i])) {
      return false;
    }
  }
  return true;
}

void ActionRunner::CallFunction(const CompiledAction& a, CInstance* self, CInstance* other, RValue* args,
                                RValue& result) {
  const int index = a.function_index;
  if (index < 0) return;  // unresolved at load: does nothing
  // The ranges are tested from the highest base down; an index below both bases is a built-in
  // function.
  if (index >= kExtensionFunctionBase) {
    ExtensionHost* extensions = game_.script->extensions;
    if (extensions == nullptr) {
      ReportRuntimeError(game_, msg::Text(msg::kNoExtension), false);
      return;
    }
    if (!extensions->Call(game_, index - kExtensionFunctionBase, self, other, a.argument_count, args, result))
      ReportRuntimeError(game_, TakeError(*game_.script), false);
  } else if (index >= kScriptFunctionBase) {
    const int script = index - kScriptFunctionBase;
    ScriptRuntime& rt = *game_.script;
    // A script number without a script behind it is ignored without an error.
    if (script >= static_cast<int>(rt.scripts.size()) || !rt.scripts[script]) return;
    if (!CallScript(game_, script, args, a.argument_count, result, self, other))
      ReportRuntimeError(game_, TakeError(rt), false);
  } else if (Functions().Has(index)) {
    BuiltinCall call{game_, self, other, a.argument_count, args};
    Functions().At(index).handler(call, result);
  }
}

bool ActionRunner::RunCodeAction(const CompiledAction& a, CInstance* self, CInstance* other, RValue& result) {
  ScriptRuntime& rt = *game_.script;
  // The code sees the action's arguments as argument0...; the rest of the
  // caller's arguments stay as they were. Both come back afterwards.
  // Without arguments of its own the code reads the caller's values where
  // they are and gets a copy of them only when it writes one.
  ScriptRuntime::ArgumentFrame frame;
  ScriptRuntime::Arguments view{rt.arguments->values, rt.arguments->count, &frame};
  if (a.argument_count > 0) {
    frame = rt.CopyOfArguments();
    // Evaluated while rt.arguments still points at the caller's arguments, so the expressions can
    // read those. Leaving here needs no restoring, since nothing has been switched yet.
    if (!EvaluateArguments(a, self, other, frame.values.data())) return false;
    view = ScriptRuntime::AllOf(frame);
  }
  const bool saved_relative = world_.argument_relative;
  world_.argument_relative = a.may_be_relative && a.relative;
  ScriptRuntime::Arguments* const saved = rt.arguments;
  // view and frame are locals, so the pointer must be put back before this method returns, whether
  // or not the code succeeded.
  rt.arguments = &view;
  const bool ok = RunCodeReporting(game_, *a.code, self, other, result);
  rt.arguments = saved;
  world_.argument_relative = saved_relative;
  return ok;
}

}  // namespace ludora
