// Expressions: constants, operators (with inline paths for two reals) and
// calls of built-ins, scripts and extension functions.
#include <new>

#include "script/messages.h"
#include "script/builtin.h"
#include "script/exec_internal.h"
#include "script/functions.h"
#include "script/operators.h"

namespace ludora {
namespace {

// Hands out a pointer into the node itself, without a copy. Evaluators may return either scratch
// or a value stored elsewhere, so a caller that wants to keep or change the result must copy it;
// null means failure.
const RValue* EvalConstant(const RToken& n, ExecContext&, RValue&) { return &n.value; }

const RValue* EvalNotExpression(const RToken& n, ExecContext& c, RValue&) {
  return FailValue(c, n.position, "(Sub-)expression expected.");
}

const RValue* EvalUnary(const RToken& n, ExecContext& c, RValue& scratch) {
  const RToken& e = n.Child(0);
  const RValue* v = e.eval(e, c, scratch);
  if (v == nullptr) return nullptr;
  if (v->IsReal()) {
    // Read out first, because v may be scratch itself, which the cases below overwrite. For
    // example, bitwise not of 5 rounds to the integer 5 and gives -6.
    const double x = v->Real();
    switch (n.index) {
      case kOpNot: scratch.SetReal(IsTrue(x) ? 0 : 1); return &scratch;
      case kOpMinus: scratch.SetReal(-x); return &scratch;
      case kOpBitNot: scratch.SetReal(static_cast<double>(~RoundToInt64(x))); return &scratch;
      default: break;
    }
  }
  // UnaryOperation works in place, so a value that lives in a variable or a constant is copied
  // first and stays unchanged.
  if (v != &scratch) scratch = *v;
  std::string error;
  if (!UnaryOperation(n.index, scratch, &error)) return FailValue(c, e.position, error);
  return &scratch;
}

// The operator on two reals; false where the operator function must decide
// (a zero divisor).
template <int Op>
inline bool RealOp(double a, double b, double& out) {
  // Op is a template argument, so each instantiation keeps a single branch. When the function
  // returns false, out has not been written and must not be read.
  if constexpr (Op == kOpPlus) out = a + b;
  else if constexpr (Op == kOpMinus) out = a - b;
  else if constexpr (Op == kOpMultiply) out = a * b;
  else if constexpr (Op == kOpDivide) {
    if (b == 0) return false;
    out = a / b;
  } else if constexpr (Op == kOpDiv) {
    if (b == 0) return false;
    out = TruncatedQuotient(a, b);
  } else if constexpr (Op == kOpMod) {
    if (b == 0) return false;
    // Uses the same quotient as div, so the two agree: with a quotient of -3 for -7 and 2, the
    // remainder is -7 + 6 = -1.
    out = a - TruncatedQuotient(a, b) * b;
  } else if constexpr (Op == kOpAnd) out = IsTrue(a) && IsTrue(b) ? 1 : 0;
  else if constexpr (Op == kOpOr) out = IsTrue(a) || IsTrue(b) ? 1 : 0;
  else if constexpr (Op == kOpXor) out = IsTrue(a) != IsTrue(b) ? 1 : 0;
  else if constexpr (Op == kOpBitOr) out = static_cast<double>(RoundToInt64(a) | RoundToInt64(b));
  else if constexpr (Op == kOpBitAnd) out = static_cast<double>(RoundToInt64(a) & RoundToInt64(b));
  else if constexpr (Op == kOpBitXor) out = static_cast<double>(RoundToInt64(a) ^ RoundToInt64(b));
  else if constexpr (Op == kOpShiftLeft) out = static_cast<double>(ShiftLeft(RoundToInt64(a), b));
  else if constexpr (Op == kOpShiftRight) out = static_cast<double>(ShiftRight(RoundToInt64(a), b));
  else if constexpr (Op == 0) return false;
  else out = CompareDifference(Op, a - b) ? 1 : 0;
  return true;
}

// Handles what RealOp declines: operands that are not both real, zero divisors and unknown
// operators. Being out of line keeps the error string out of each operator's fast path. Errors are
// placed at the right operand.
[[gnu::noinline]] const RValue* BinarySlow(const RToken& n, ExecContext& c, const RValue& l, const RValue& r,
                                           RValue& scratch) {
  std::string error;
  if (!BinaryOperation(n.index, l, r, scratch, &error)) return FailValue(c, n.Child(1).position, error);
  return &scratch;
}

// Both operands are always evaluated, left first. A left value that points
// into a variable is copied when evaluating the right side could change it
// (n.slot is 1 then).
template <int Op>
const RValue* EvalBinaryOp(const RToken& n, ExecContext& c, RValue& scratch) {
  const RToken& L = n.Child(0);
  const RToken& R = n.Child(1);
  RValue ls, rs;
  const RValue* l = L.eval(L, c, ls);
  if (l == nullptr) return nullptr;
  // Take x + f() with x = 1, where f sets x to 5 and returns 2. The copy gives 1 + 2 = 3; reading
  // x through the pointer afterwards would give 7. A value already in ls is private and needs no
  // copy.
  if (n.slot != 0 && l != &ls) {
    ls = *l;
    l = &ls;
  }
  const RValue* r = R.eval(R, c, rs);
  if (r == nullptr) return nullptr;
  double out;
  if (l->IsReal() && r->IsReal() && RealOp<Op>(l->Real(), r->Real(), out)) {
    scratch.SetReal(out);
    return &scratch;
  }
  return BinarySlow(n, c, *l, *r, scratch);
}

// The same with a constant right operand.
template <int Op>
const RValue* EvalBinaryConstRight(const RToken& n, ExecContext& c, RValue& scratch) {
  const RToken& L = n.Child(0);
  const RValue& r = n.Child(1).value;
  // No copy of the left value is needed here, since reading a constant cannot change the variable
  // it may point to.
  RValue ls;
  const RValue* l = L.eval(L, c, ls);
  if (l == nullptr) return nullptr;
  double out;
  if (l->IsReal() && r.IsReal() && RealOp<Op>(l->Real(), r.Real(), out)) {
    scratch.SetReal(out);
    return &scratch;
  }
  return BinarySlow(n, c, *l, r, scratch);
}

// Both operands real all the way down: no values are built on the way.
template <int Op>
bool NumBinary(const RToken& n, ExecContext& c, double& out) {
  const RToken& L = n.Child(0);
  const RToken& R = n.Child(1);
  double a, b;
  // False means only that there is no real result on this path. Nothing is reported, so the caller
  // must fall back to the ordinary evaluator, which finds the cause and its position.
  return L.num(L, c, a) && R.num(R, c, b) && RealOp<Op>(a, b, out);
}

// Tries the real path first; the operands have no side effects, so the
// ordinary path may evaluate them again to build values and messages.
template <int Op>
const RValue* EvalNumBinary(const RToken& n, ExecContext& c, RValue& scratch) {
  double d;
  // For 6 / (2 - 2) the real path gets 6 and 0 and RealOp refuses. The ordinary path then works
  // out both operands again and BinarySlow lets BinaryOperation decide.
  if (n.num(n, c, d)) {
    scratch.SetReal(d);
    return &scratch;
  }
  return n.Child(1).kind == kNodeConstant ? EvalBinaryConstRight<Op>(n, c, scratch) : EvalBinaryOp<Op>(n, c, scratch);
}

template <int Op>
EvalFn BinaryFor(const RToken& n) {
  // Reads the num handlers of both children, so these must be chosen before the parent's handlers.
  if (n.Child(0).num != nullptr && n.Child(1).num != nullptr) return &EvalNumBinary<Op>;
  return n.Child(1).kind == kNodeConstant ? &EvalBinaryConstRight<Op> : &EvalBinaryOp<Op>;
}

template <int Op>
bool NumBinaryConstRight(const RToken& n, ExecContext& c, double& out) {
  const RToken& L = n.Child(0);
  double a;
  // Reading the constant as a real without a check is fine because PickNum gives a constant a num
  // handler only when it is real, and NumFor requires one on both sides.
  return L.num(L, c, a) && RealOp<Op>(a, n.Child(1).value.Real(), out);
}

template <int Op>
NumFn NumFor(const RToken& n) {
  if (n.Child(0).num == nullptr || n.Child(1).num == nullptr) return nullptr;
  return n.Child(1).kind == kNodeConstant ? &NumBinaryConstRight<Op> : &NumBinary<Op>;
}

bool NumConstant(const RToken& n, ExecContext&, double& out) {
  out = n.value.Real();
  return true;
}

// Needs a child with a num handler, which PickNum and PickUnaryEval both check before choosing
// this path. Unary plus is handled here, while EvalUnary leaves it to UnaryOperation.
bool NumUnary(const RToken& n, ExecContext& c, double& out) {
  const RToken& e = n.Child(0);
  double x;
  if (!e.num(e, c, x)) return false;
  switch (n.index) {
    case kOpNot: out = IsTrue(x) ? 0 : 1; return true;
    case kOpMinus: out = -x; return true;
    case kOpPlus: out = x; return true;
    case kOpBitNot: out = static_cast<double>(~RoundToInt64(x)); return true;
    default: return false;
  }
}

const RValue* EvalNumUnary(const RToken& n, ExecContext& c, RValue& scratch) {
  double d;
  if (NumUnary(n, c, d)) {
    scratch.SetReal(d);
    return &scratch;
  }
  return EvalUnary(n, c, scratch);
}

// Arguments are built in place, only as many as the call has.
class ArgumentBuffer {
 public:
  ~ArgumentBuffer() {
    // Destroys just the slots that Next() has built, so a call abandoned at its second argument
    // cleans up two values, not the whole buffer.
    for (int i = 0; i < count_; ++i) Data()[i].~RValue();
  }
  RValue* Data() { return std::launder(reinterpret_cast<RValue*>(raw_)); }
  int Count() const { return count_; }
  // Counts the slot as it is built. There is no bounds check: a call node must not have more than
  // kMaxArguments children.
  RValue& Next() { return *new (raw_ + sizeof(RValue) * count_++) RValue(); }

 private:
  alignas(RValue) unsigned char raw_[sizeof(RValue) * kMaxArguments];
  int count_ = 0;
};

bool EvalArguments(const RToken& n, ExecContext& c, ArgumentBuffer& args) {
  for (size_t k = 0; k < n.ChildCount(); ++k) {
    const RToken& e = n.Child(k);
    RValue& slot = args.Next();
    // The slot serves as scratch, so a computed value lands in place. A pointer to a variable or
    // constant is copied instead, so a later argument that changes the variable cannot alter this
    // one, and the callee may move from its arguments.
    const RValue* v = e.eval(e, c, slot);
    if (v == nullptr) return false;
    if (v != &slot) slot = *v;
  }
  return true;
}

const RValue* EvalBuiltinCall(const RToken& n, ExecContext& c, RValue& scratch) {
  ArgumentBuffer args;
  if (!EvalArguments(n, c, args)) return nullptr;
  const auto* f = static_cast<const BuiltinFunction*>(n.bound);
  BuiltinCall call{c.game, c.self, c.other, args.Count(), args.Data()};
  // A handler that sets no result returns 0. Its failures do not stop the expression here:
  // ReportRunError reports them as non-fatal, and the value is still used.
  scratch.SetReal(0);
  f->handler(call, scratch);
  return &scratch;
}

const RValue* EvalScriptCall(const RToken& n, ExecContext& c, RValue& scratch) {
  ArgumentBuffer args;
  // Arguments are evaluated before any check on the script, so their side effects happen even when
  // the call then fails.
  if (!EvalArguments(n, c, args)) return nullptr;
  const int script = n.index - kScriptFunctionBase;
  // Only the upper bound is tested, as PickCallEval sends no index below kScriptFunctionBase here.
  // The report is needed because CallScript returns false silently for a missing script.
  if (script >= static_cast<int>(c.rt.scripts.size()) || !c.rt.scripts[script])
    return FailValue(c, n.position, msg::kNonExistingScript);
  // RunCode checks the depth too, but would place the error at position 1 of the called script;
  // testing here points at the call in the caller.
  if (c.rt.run_depth >= kMaxRunDepth) return FailValue(c, n.position, kRecursionTooDeepMessage);
  if (!TakeStep(c, n.position)) return nullptr;
  if (!CallScript(c.game, script, args.Data(), args.Count(), scratch, c.self, c.other)) return nullptr;
  return &scratch;
}

const RValue* EvalExtensionCall(const RToken& n, ExecContext& c, RValue& scratch) {
  ArgumentBuffer args;
  if (!EvalArguments(n, c, args)) return nullptr;
  scratch.SetReal(0);
  ScriptHost* host = c.game.host;
  if (host == nullptr || !host->HasExtensions())
    return FailValue(c, n.position, msg::kNoExtension);
  // A false result is passed up as null with no report here, so any message has to come from the
  // host.
  if (!host->CallExtension(n.index - kExtensionFunctionBase, c.self, c.other, args.Count(), args.Data(), scratch))
    return nullptr;
  return &scratch;
}

}  // namespace

// Always returning null lets evaluators report and leave in one statement. ReportCodeError keeps
// the first error, so a second report on the way out changes nothing.
[[gnu::cold]] const RValue* FailValue(ExecContext& c, int position, std::string_view message) {
  ReportCodeError(c.rt, c.code, position, message);
  return nullptr;
}

[[gnu::cold]] int FailExec(ExecContext& c, int position, std::string_view message) {
  ReportCodeError(c.rt, c.code, position, message);
  return kExecError;
}

EvalFn ConstantEval() { return &EvalConstant; }
EvalFn NotExpressionEval() { return &EvalNotExpression; }
EvalFn PickUnaryEval(const RToken& n) { return n.Child(0).num != nullptr ? &EvalNumUnary : &EvalUnary; }

// One list feeds both switches below, so the real path and the ordinary path cover the same
// operators. A new entry also needs its own branch in RealOp, or it falls into the last one and is
// treated as a comparison, as kOpAssignEqual is on purpose of its place there.
#define LUDORA_BINARY_OPERATORS(X)                                                                       \
  X(kOpPlus) X(kOpMinus) X(kOpMultiply) X(kOpDivide) X(kOpDiv) X(kOpMod) X(kOpAnd) X(kOpOr) X(kOpXor) \
  X(kOpBitOr) X(kOpBitAnd) X(kOpBitXor) X(kOpShiftLeft) X(kOpShiftRight) X(kOpAssignEqual) X(kOpLess)  \
  X(kOpLessEqual) X(kOpEqual) X(kOpNotEqual) X(kOpGreaterEqual) X(kOpGreater)

// Null means the node has no real-only path, and it spreads upwards: a string constant or a call
// among the operands gives the whole operator null, and BinaryFor then picks an ordinary
// evaluator.
NumFn PickNum(const RToken& n) {
  switch (n.kind) {
    case kNodeConstant: return n.value.IsReal() ? &NumConstant : nullptr;
    case kNodeUnary: return n.Child(0).num != nullptr ? &NumUnary : nullptr;
    case kNodeBinary:
      switch (n.index) {
#define LUDORA_NUM_CASE(op) \
  case op: return NumFor<op>(n);
        LUDORA_BINARY_OPERATORS(LUDORA_NUM_CASE)
#undef LUDORA_NUM_CASE
        default: return nullptr;
      }
    default: return nullptr;
  }
}

EvalFn PickBinaryEval(const RToken& n) {
  switch (n.index) {
#define LUDORA_EVAL_CASE(op) \
  case op: return BinaryFor<op>(n);
    LUDORA_BINARY_OPERATORS(LUDORA_EVAL_CASE)
#undef LUDORA_EVAL_CASE
    default: return &EvalBinaryOp<0>;  // unknown operator: the operator function reports it
  }
}

EvalFn PickCallEval(const RToken& n) {
  // The highest index range is tested first; in the other order, extension calls would pass the
  // script test and be taken for scripts.
  if (n.index >= kExtensionFunctionBase) return &EvalExtensionCall;
  if (n.index >= kScriptFunctionBase) return &EvalScriptCall;
  return &EvalBuiltinCall;
}

}  // namespace ludora
