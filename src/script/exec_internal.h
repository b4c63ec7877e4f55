// Shared pieces of the executor's translation units: failure reporting and
// the handler pickers the lowering uses.
#pragma once

#include <string_view>

#include "script/code.h"
#include "script/errors.h"
#include "script/host.h"
#include "script/runtime.h"
#include "script/exec.h"
#include "script/number.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {

// Reports at `position` of the running code; always null / kExecError.
[[gnu::cold]] const RValue* FailValue(ExecContext& c, int position, std::string_view message);
[[gnu::cold]] int FailExec(ExecContext& c, int position, std::string_view message);

// The specifier a run-time value names: rounded, clamped into int.
inline int SpecifierOf(double d) { return static_cast<int>(RoundClamped(d, INT32_MIN, INT32_MAX)); }

// Pickers: the handler for a node, chosen once after compiling.
EvalFn PickVariableEval(const RToken& node);
ExecFn PickAssignExec(const RToken& node);
EvalFn PickUnaryEval(const RToken& node);
EvalFn PickBinaryEval(const RToken& node);
EvalFn PickCallEval(const RToken& node);
EvalFn ConstantEval();
NumFn PickNum(const RToken& node);          // constants and operators
NumFn PickVariableNum(const RToken& node);  // variable reads
EvalFn NotExpressionEval();
ExecFn PickStatementExec(const RToken& node);

inline constexpr const char* kStepBudgetMessage = "Step budget exhausted.";

// Counts one loop round or call against the step budget; false (after
// reporting) when it is used up.
inline bool TakeStep(ExecContext& c, int position) {
  if (c.rt.step_budget < 0) return true;
  if (c.rt.step_budget-- > 0) return true;
  c.rt.step_budget = 0;
  FailExec(c, position, kStepBudgetMessage);
  return false;
}

// Evaluates an expression and checks that it is a real; false after reporting.
bool EvalCondition(const RToken& expr, ExecContext& c, int position, const char* message, bool& truth);

}  // namespace ludora
