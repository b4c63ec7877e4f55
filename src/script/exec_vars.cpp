// Reading and assigning variables: the generic path by instance specifier,
// and specialised handlers for the common storage classes (locals, self,
// plain names, globals, built-ins) chosen when the code is lowered.
#include <string>

#include "script/messages.h"
#include "script/exec_internal.h"
#include "script/instance.h"
#include "script/instance_set.h"
#include "script/lexer.h"
#include "script/operators.h"
#include "script/variables_builtin.h"

namespace ludora {
namespace {

// The hint about array bounds is added only for a nonzero index, as index 0 is also what a name
// without brackets uses.
std::string UnknownMessage(ExecContext& c, int id, int index) {
  std::string m = "Unknown variable " + VariableName(c.game, id);
  if (index != 0) m += " or array index out of bounds";
  return m;
}

// A read that found nothing: the real 0 when the game asks for it.
const RValue* Missing(const RToken& n, ExecContext& c, int index, RValue& scratch) {
  // Callers return this result directly: either the scratch holding 0, or the failure from
  // FailValue after the error has been reported.
  if (c.game.settings.UninitializedAsZero) {
    scratch.SetReal(0);
    return &scratch;
  }
  return FailValue(c, n.position, UnknownMessage(c, n.index, index));
}

// The array index of a variable node from its children 1 and 2.
bool EvalIndex(const RToken& n, ExecContext& c, int& index) {
  // Stays 0 when there are no index children, so a plain name and element 0 share one index.
  index = 0;
  for (size_t k = 1; k < n.ChildCount(); ++k) {
    const RToken& e = n.Child(k);
    RValue s;
    const RValue* v = e.eval(e, c, s);
    if (v == nullptr) return false;
    std::string_view problem;
    int64_t i = 0;
    if (v->IsString()) {
      problem = "Wrong type of array index";
    } else {
      // Clamping to one step beyond each end keeps a huge value within range of the cast to int
      // while bad indices stay recognisable: -7 becomes -1 and is reported as negative, and
      // anything too large becomes kArrayDimension.
      i = RoundClamped(v->Real(), -1, kArrayDimension);
      if (i < 0) problem = msg::kNegativeArrayIndex;
      if (i >= kArrayDimension) problem = msg::kArrayIndexTooLarge;
    }
    if (!problem.empty()) {
      FailValue(c, n.position, problem);
      return false;
    }
    // Flattens two indices into one: [2, 3] gives 2 * kArrayDimension + 3, while [5] gives just 5.
    // So [0, 5] and [5] name the same element. The range check on each index keeps the rows from
    // overlapping.
    index = index * kArrayDimension + static_cast<int>(i);
  }
  return true;
}

// A kNodeConstVariable carries its specifier in the node; other variable nodes compute it from
// child 0, which may run code and may fail.
bool EvalSpecifier(const RToken& n, ExecContext& c, int& target) {
  if (n.kind == kNodeConstVariable) {
    target = n.instance;
    return true;
  }
  const RToken& e = n.Child(0);
  RValue s;
  const RValue* v = e.eval(e, c, s);
  if (v == nullptr) return false;
  if (v->IsString()) {
    FailValue(c, n.position, "Wrong type of variable index");
    return false;
  }
  target = SpecifierOf(v->Real());
  return true;
}

// ---- storage by specifier ----

RVariable* LocalVariable(ExecContext& c, int id, bool create) {
  // Positions in local_ids and c.locals correspond, so k found in one is the slot in the other.
  // This is the same numbering that LocalSlot hands out during lowering.
  const std::vector<int>& ids = c.code.local_ids;
  for (size_t k = 0; k < ids.size(); ++k) {
    if (ids[k] != id) continue;
    RVariable& v = c.locals[k];
    // An id of 0 marks a slot that has not been assigned yet. A read treats it as missing; a write
    // claims it by storing the id.
    if (v.id == 0) {
      if (!create) return nullptr;
      v.id = id;
    }
    return &v;
  }
  // Names without a slot, such as those reached through a computed specifier, live in a list that
  // is made on the first write. With create set the result is never null, which WriteBySpecifier
  // relies on.
  if (!c.extra_locals) {
    if (!create) return nullptr;
    c.extra_locals = std::make_unique<CVariableList>();
  }
  int hint = -1;
  return create ? &c.extra_locals->Variable(id, hint) : c.extra_locals->FindVariable(id, hint);
}

ScriptHost* World(ExecContext& c) { return c.game.host; }

// Without a host there are no instances to find, so this and ById give null, which reads treat as
// a missing variable and writes as a failure.
CInstance* FirstOf(ExecContext& c, int object_or_all) {
  return World(c) ? World(c)->FirstInstance(object_or_all) : nullptr;
}
CInstance* ById(ExecContext& c, int id) { return World(c) ? World(c)->FindInstance(id) : nullptr; }

// The result points either at scratch, for a built-in, or into the instance's own storage, so it
// holds only until code runs that may change that storage. Null covers a missing instance, an
// unknown built-in, a getter that refuses and an absent variable alike.
const RValue* ReadInstance(ExecContext& c, CInstance* inst, int id, int index, RValue& scratch, int& hint) {
  if (inst == nullptr) return nullptr;
  if (id < kBuiltinVariableLimit) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    return e != nullptr && e->getter(c.game, inst, index, scratch) ? &scratch : nullptr;
  }
  RVariable* v = inst->variables.FindVariable(id, hint);
  return v ? v->Element(index) : nullptr;
}

const RValue* ReadGlobal(ExecContext& c, int id, int index, int& hint) {
  RVariable* v = c.rt.globals.List().FindVariable(id, hint);
  return v ? v->Element(index) : nullptr;
}

// Ids below kFirstUserVariable never count as declared globals, so a plain use of them stays with
// self.
bool IsDeclaredGlobal(ExecContext& c, int id) { return id >= kFirstUserVariable && c.rt.globals.IsDeclared(id); }

const RValue* ReadBySpecifier(ExecContext& c, int target, int id, int index, RValue& scratch, int& hint) {
  CInstance* inst = nullptr;
  switch (target) {
    case kSelf: inst = c.self; break;
    case kOther: inst = c.other; break;
    case kAll: inst = FirstOf(c, kAll); break;
    case kNoone: return nullptr;
    case kGlobal: return ReadGlobal(c, id, index, hint);
    // A declared global takes precedence over a variable of self with the same name.
    // WriteBySpecifier decides in the same order, so that a read finds what a write stored.
    case kNotGiven:
      if (IsDeclaredGlobal(c, id)) return ReadGlobal(c, id, index, hint);
      inst = c.self;
      break;
    case kLocal: {
      RVariable* v = LocalVariable(c, id, false);
      return v ? v->Element(index) : nullptr;
    }
    default:
      // From kFirstUserVariable up the target is an instance id, below that an object, of which
      // only the first instance is read. Other negative targets leave inst null and end as a
      // missing variable.
      if (target >= kFirstUserVariable) inst = ById(c, target);
      else if (target >= 0) inst = FirstOf(c, target);
      break;
  }
  return ReadInstance(c, inst, id, index, scratch, hint);
}

// A built-in must exist, be settable and have its setter accept the value. A user variable is
// created if it is absent, so writing to it fails only without an instance.
bool WriteInstance(ExecContext& c, CInstance* inst, int id, int index, const RValue& value, int& hint) {
  if (inst == nullptr) return false;
  if (id < kBuiltinVariableLimit) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    return e != nullptr && e->settable && e->setter(c.game, inst, index, value);
  }
  inst->variables.Variable(id, hint).MutableElement(index) = value;
  return true;
}

// Every instance of an object (or all): true also when there are none; with
// several, the outcome of the last write.
bool WriteEach(ExecContext& c, int object_or_all, int id, int index, const RValue& value, int& hint) {
  // Starts as true so that assigning to an object without instances is not an error.
  bool ok = true;
  InstanceSet(c.game, c.self, c.other, object_or_all).ForEach([&](CInstance& inst) {
    ok = WriteInstance(c, &inst, id, index, value, hint);
  });
  return ok;
}

// Follows the cases of ReadBySpecifier except that an object or all reaches every instance, not
// just the first. False is turned into an error message by the caller.
bool WriteBySpecifier(ExecContext& c, int target, int id, int index, const RValue& value, int& hint) {
  switch (target) {
    case kSelf: return WriteInstance(c, c.self, id, index, value, hint);
    case kOther: return WriteInstance(c, c.other, id, index, value, hint);
    case kAll: return WriteEach(c, kAll, id, index, value, hint);
    case kNoone: return false;
    case kGlobal: c.rt.globals.List().Variable(id, hint).MutableElement(index) = value; return true;
    case kNotGiven:
      if (IsDeclaredGlobal(c, id)) {
        c.rt.globals.List().Variable(id, hint).MutableElement(index) = value;
        return true;
      }
      return WriteInstance(c, c.self, id, index, value, hint);
    case kLocal: LocalVariable(c, id, true)->MutableElement(index) = value; return true;
    default:
      if (target >= kFirstUserVariable) return WriteInstance(c, ById(c, target), id, index, value, hint);
      if (target >= 0) return WriteEach(c, target, id, index, value, hint);
      return false;
  }
}

// Any token not listed comes out as exclusive or, so a plain kTokAssign must be dealt with before
// this is called.
int BinaryOperatorOf(int assign_op) {
  switch (assign_op) {
    case kTokAddAssign: return kOpPlus;
    case kTokSubAssign: return kOpMinus;
    case kTokMulAssign: return kOpMultiply;
    case kTokDivAssign: return kOpDivide;
    case kTokOrAssign: return kOpBitOr;
    case kTokAndAssign: return kOpBitAnd;
    default: return kOpBitXor;
  }
}

// The compound operators on two reals; false where the operator function
// must decide (a zero divisor).
inline bool RealCompound(int op, double a, double b, double& out) {
  switch (op) {
    case kTokAddAssign: out = a + b; return true;
    case kTokSubAssign: out = a - b; return true;
    case kTokMulAssign: out = a * b; return true;
    case kTokDivAssign:
      if (b == 0) return false;
      out = a / b;
      return true;
    // The bitwise operators work on operands rounded to 64-bit integers: 6 and 3 give 7 for or, 2
    // for and, and 5 for exclusive or.
    case kTokOrAssign: out = static_cast<double>(RoundToInt64(a) | RoundToInt64(b)); return true;
    case kTokAndAssign: out = static_cast<double>(RoundToInt64(a) & RoundToInt64(b)); return true;
    default: out = static_cast<double>(RoundToInt64(a) ^ RoundToInt64(b)); return true;
  }
}

// current = current op value, in place; the variable is unchanged on failure.
bool ApplyCompound(const RToken& assign, ExecContext& c, RValue& current, const RValue& value) {
  // Two reals are settled here without a temporary value. Strings, mixed kinds and a zero divisor
  // go on to the slower paths below.
  double out;
  if (current.IsReal() && value.IsReal() && RealCompound(assign.index, current.Real(), value.Real(), out)) {
    current.SetReal(out);
    return true;
  }
  const int op = BinaryOperatorOf(assign.index);
  if (op == kOpPlus && current.IsString() && value.IsString()) {
    // Written as a subtraction so that adding the two sizes cannot overflow; it relies on the
    // current text being within the limit already.
    if (value.Text().size() > kMaxStringSize - current.Text().size()) {
      FailExec(c, assign.position, kConcatenationTooLongMessage);
      return false;
    }
    current.AppendText(value.Text());  // in place when the text has one owner
    return true;
  }
  // Works on a copy, because the operator may fail after it has started on its left operand, and
  // current must then keep its old value.
  RValue acc = current;
  std::string error;
  if (!BinaryOperation(op, acc, value, &error)) {
    FailExec(c, assign.position, error);
    return false;
  }
  current = std::move(acc);
  return true;
}

// ---- generic handlers ----

const RValue* EvalVariableGeneric(const RToken& n, ExecContext& c, RValue& scratch) {
  // The specifier is evaluated before the index, and the read comes last, so code run by either
  // one is already reflected in the value found.
  int target, index = 0;
  if (!EvalSpecifier(n, c, target)) return nullptr;
  if (n.kind == kNodeVariable && !EvalIndex(n, c, index)) return nullptr;
  const RValue* v = ReadBySpecifier(c, target, n.index, index, scratch, n.hint);
  return v ? v : Missing(n, c, index, scratch);
}

int ExecAssignGeneric(const RToken& n, ExecContext& c) {
  const RToken& t = n.Child(0);
  const RToken& e = n.Child(1);
  int target, index = 0;
  if (!EvalSpecifier(t, c, target)) return kExecError;
  if (t.kind == kNodeVariable && !EvalIndex(t, c, index)) return kExecError;
  RValue value;
  const RValue* v = e.eval(e, c, value);
  if (v == nullptr) return kExecError;
  // The value may live in the very list that is about to be written, where adding a variable can
  // move it, so it is copied out first.
  if (v != &value) value = *v;
  if (n.index != kTokAssign) {
    RValue scratch;
    // The current value is read after the right side has run, so changes made there count. For an
    // object the first instance supplies it and the result goes to all: if the first holds 3 and
    // another 10, += 1 writes 4 to both.
    const RValue* cur = ReadBySpecifier(c, target, t.index, index, scratch, t.hint);
    if (cur == nullptr) {
      if (!c.game.settings.UninitializedAsZero) return FailExec(c, t.position, UnknownMessage(c, t.index, index));
      scratch.SetReal(0);
      cur = &scratch;
    }
    RValue acc = *cur;
    if (!ApplyCompound(n, c, acc, value)) return kExecError;
    value = std::move(acc);
  }
  if (!WriteBySpecifier(c, target, t.index, index, value, t.hint))
    return FailExec(c, n.position, "Cannot assign to the variable");
  return kExecNormal;
}

// ---- list-backed storage with a specifier known when compiling ----

enum class Storage { Local, Self, Plain, Global };

// Looks a variable up without creating it; null means it was never assigned. The storage class is
// a template argument, so each handler contains only its own branch. Local trusts the slot found
// by lowering and needs no search.
template <Storage S>
RVariable* FindVar(const RToken& t, ExecContext& c) {
  if constexpr (S == Storage::Local) {
    RVariable& v = c.locals[t.slot];
    return v.id != 0 ? &v : nullptr;
  } else if constexpr (S == Storage::Self) {
    return c.self->variables.FindVariable(t.index, t.hint);
  } else if constexpr (S == Storage::Global) {
    return c.rt.globals.List().FindVariable(t.index, t.hint);
  } else {
    // Decided on each access rather than when lowering, since a globalvar statement may run at any
    // time and redirect the name.
    CVariableList& list = c.rt.globals.IsDeclared(t.index) ? c.rt.globals.List() : c.self->variables;
    return list.FindVariable(t.index, t.hint);
  }
}

// Finds the variable or creates it. The reference is good only until another variable is added to
// the same list, so callers write through it at once and evaluate nothing in between.
template <Storage S>
RVariable& MakeVar(const RToken& t, ExecContext& c) {
  if constexpr (S == Storage::Local) {
    RVariable& v = c.locals[t.slot];
    // Storing the id is what makes a local exist: FindVar takes a slot with id 0 as unassigned.
    v.id = t.index;
    return v;
  } else if constexpr (S == Storage::Self) {
    return c.self->variables.Variable(t.index, t.hint);
  } else if constexpr (S == Storage::Global) {
    return c.rt.globals.List().Variable(t.index, t.hint);
  } else {
    CVariableList& list = c.rt.globals.IsDeclared(t.index) ? c.rt.globals.List() : c.self->variables;
    return list.Variable(t.index, t.hint);
  }
}

// Returns a pointer into the variable itself, without a copy. A caller that runs more code before
// using it has to copy the value first.
template <Storage S>
const RValue* EvalListPlain(const RToken& n, ExecContext& c, RValue& scratch) {
  const RVariable* v = FindVar<S>(n, c);
  return v ? &v->value : Missing(n, c, 0, scratch);
}

template <Storage S>
const RValue* EvalListIndexed(const RToken& n, ExecContext& c, RValue& scratch) {
  int index;
  // The index comes before the lookup because its expressions may run code that adds variables and
  // so moves the storage.
  if (!EvalIndex(n, c, index)) return nullptr;
  const RVariable* v = FindVar<S>(n, c);
  const RValue* e = v ? v->Element(index) : nullptr;
  return e ? e : Missing(n, c, index, scratch);
}

// The compound part of an assignment, once the value is known.
template <Storage S>
[[gnu::noinline]] int AssignListCompound(const RToken& n, ExecContext& c, int index, const RValue& value) {
  const RToken& t = n.Child(0);
  // The lookup must not create anything, so that a missing element can still be reported or taken
  // as 0. An existing one is changed in place, and ApplyCompound leaves it alone on failure.
  RVariable* var = FindVar<S>(t, c);
  RValue* cur = var ? const_cast<RValue*>(var->Element(index)) : nullptr;
  if (cur != nullptr) return ApplyCompound(n, c, *cur, value) ? kExecNormal : kExecError;
  if (!c.game.settings.UninitializedAsZero) return FailExec(c, t.position, UnknownMessage(c, t.index, index));
  // A missing element counts as 0, so += 5 stores 5. The variable is made only after the operator
  // succeeds, which means a failed assignment leaves no new variable behind.
  RValue acc(0.0);
  if (!ApplyCompound(n, c, acc, value)) return kExecError;
  MakeVar<S>(t, c).MutableElement(index) = std::move(acc);
  return kExecNormal;
}

// Evaluates the index, then the value, then takes the slot. Real values go through num without
// building an RValue; a value for which num declines is evaluated again through eval.
template <Storage S>
int ExecAssignList(const RToken& n, ExecContext& c) {
  const RToken& t = n.Child(0);
  const RToken& e = n.Child(1);
  int index = 0;
  if (t.kind == kNodeVariable && !EvalIndex(t, c, index)) return kExecError;
  // The value is evaluated before the slot is taken: code run by the value
  // may add variables and move the storage.
  double d;
  if (e.num != nullptr && e.num(e, c, d)) {
    if (n.index == kTokAssign) {
      MakeVar<S>(t, c).MutableElement(index).SetReal(d);
      return kExecNormal;
    }
    RVariable* var = FindVar<S>(t, c);
    RValue* cur = var ? const_cast<RValue*>(var->Element(index)) : nullptr;
    double out;
    // Covers the common case of a real changed by a real. A missing element, a string or a zero
    // divisor falls to AssignListCompound, which looks the variable up again and reports errors.
    if (cur != nullptr && cur->IsReal() && RealCompound(n.index, cur->Real(), d, out)) {
      cur->SetReal(out);
      return kExecNormal;
    }
    return AssignListCompound<S>(n, c, index, RValue(d));
  }
  RValue value;
  const RValue* v = e.eval(e, c, value);
  if (v == nullptr) return kExecError;
  // A value read from a variable is copied first: taking the slot may add a
  // variable to the same list and move its storage.
  if (v != &value) value = *v;
  if (n.index == kTokAssign) {
    MakeVar<S>(t, c).MutableElement(index) = std::move(value);
    return kExecNormal;
  }
  return AssignListCompound<S>(n, c, index, value);
}

// Reads for the real path: false (without reporting) unless the element
// exists and is a real.
template <Storage S>
bool NumListPlain(const RToken& n, ExecContext& c, double& out) {
  const RVariable* v = FindVar<S>(n, c);
  if (v == nullptr || !v->value.IsReal()) return false;
  out = v->value.Real();
  return true;
}

// PickVariableNum chooses this only when each index child has a num handler, hence the unchecked
// call. A bad index just returns false; the eval path then computes it again and reports the
// message.
template <Storage S>
bool NumListIndexed(const RToken& n, ExecContext& c, double& out) {
  int index = 0;
  for (size_t k = 1; k < n.ChildCount(); ++k) {
    const RToken& e = n.Child(k);
    double d;
    if (!e.num(e, c, d)) return false;
    const int64_t i = RoundClamped(d, -1, kArrayDimension);
    if (i < 0 || i >= kArrayDimension) return false;
    index = index * kArrayDimension + static_cast<int>(i);
  }
  const RVariable* v = FindVar<S>(n, c);
  const RValue* e = v ? v->Element(index) : nullptr;
  if (e == nullptr || !e->IsReal()) return false;
  out = e->Real();
  return true;
}

// A string argument makes this decline, and the caller then reads the same slot through
// EvalArgument.
bool NumArgument(const RToken& n, ExecContext& c, double& out) {
  const RValue& v = c.rt.arguments[n.slot];
  if (!v.IsReal()) return false;
  out = v.Real();
  return true;
}

// ---- built-ins read from self or other ----

template <bool Other>
const RValue* EvalBuiltin(const RToken& n, ExecContext& c, RValue& scratch) {
  int index = 0;
  if (n.kind == kNodeVariable && !EvalIndex(n, c, index)) return nullptr;
  // No null check is needed: PickVariableEval sends nodes without a bound entry to the generic
  // handler.
  const auto* e = static_cast<const RBuiltinVariable*>(n.bound);
  if (e->getter(c.game, Other ? c.other : c.self, index, scratch)) return &scratch;
  return Missing(n, c, index, scratch);
}

// ---- built-ins that are plain fields of the instance ----

// A field read as a value.
inline double ReadField(const CInstance& inst, const InstanceField& f, int index) {
  switch (f.kind) {
    case FieldKind::kReal: return inst.*f.real;
    case FieldKind::kInt: return static_cast<double>(inst.*f.integer);
    case FieldKind::kBool: return inst.*f.flag ? 1.0 : 0.0;
    case FieldKind::kAlarm:
      // An alarm index out of range reads as -1 instead of failing; WriteField ignores a write to
      // such an index. The other kinds pay no attention to the index.
      return index >= 0 && index < kAlarmCount ? static_cast<double>(inst.alarm[index]) : -1.0;
    default: return 0;
  }
}

// A field written directly: the conversions of the variable's setter.
inline void WriteField(CInstance& inst, const InstanceField& f, int index, double d) {
  switch (f.kind) {
    case FieldKind::kReal: inst.*f.real = d; break;
    case FieldKind::kInt: inst.*f.integer = RoundToInt32(d); break;
    // Rounded half to even before the test, so 0.5 becomes 0 and clears the flag, 0.6 becomes 1
    // and sets it, and negative numbers clear it.
    case FieldKind::kBool: inst.*f.flag = RoundHalfEven(d) >= 1; break;
    case FieldKind::kAlarm:
      if (index >= 0 && index < kAlarmCount) inst.alarm[index] = RoundToInt32(d);
      break;
    default: break;
  }
}

// Valid only for variable nodes with a bound entry. Call nodes use the same bound pointer for a
// function, so the cast would be wrong there.
inline const RBuiltinVariable& EntryOf(const RToken& n) { return *static_cast<const RBuiltinVariable*>(n.bound); }

// K is kReal for the direct read. Instantiated with kNone it serves the remaining kinds, and
// ReadField then switches on the field's own kind at run time.
template <bool Other, FieldKind K>
const RValue* EvalFieldPlain(const RToken& n, ExecContext& c, RValue& scratch) {
  const InstanceField& f = EntryOf(n).field;
  const CInstance& inst = *(Other ? c.other : c.self);
  if constexpr (K == FieldKind::kReal) {
    scratch.SetReal(inst.*f.real);
  } else {
    scratch.SetReal(ReadField(inst, f, 0));
  }
  return &scratch;
}

template <bool Other>
const RValue* EvalFieldIndexed(const RToken& n, ExecContext& c, RValue& scratch) {
  int index;
  if (!EvalIndex(n, c, index)) return nullptr;
  scratch.SetReal(ReadField(*(Other ? c.other : c.self), EntryOf(n).field, index));
  return &scratch;
}

// Cannot decline, because each kind of field converts to a number.
template <bool Other>
bool NumFieldPlain(const RToken& n, ExecContext& c, double& out) {
  out = ReadField(*(Other ? c.other : c.self), EntryOf(n).field, 0);
  return true;
}

template <bool Other>
bool NumFieldIndexed(const RToken& n, ExecContext& c, double& out) {
  int index = 0;
  for (size_t k = 1; k < n.ChildCount(); ++k) {
    const RToken& e = n.Child(k);
    double d;
    if (!e.num(e, c, d)) return false;
    const int64_t i = RoundToInt64(d);
    if (i < 0 || i >= kArrayDimension) return false;
    index = index * kArrayDimension + static_cast<int>(i);
  }
  out = ReadField(*(Other ? c.other : c.self), EntryOf(n).field, index);
  return true;
}

// Assignment to a built-in of self or other: plain fields directly, others
// through the setter. A string assigned to a field reads as 0, as the
// setters take it.
template <bool Other>
int ExecAssignBuiltin(const RToken& n, ExecContext& c) {
  const RToken& t = n.Child(0);
  const RToken& e = n.Child(1);
  const RBuiltinVariable& entry = EntryOf(t);
  int index = 0;
  if (t.kind == kNodeVariable && !EvalIndex(t, c, index)) return kExecError;
  RValue value;
  double d;
  // When num declines, eval produces the value again from the start, and a result that lives in a
  // variable is copied so that the compound step can work on it.
  if (e.num != nullptr && e.num(e, c, d)) {
    value.SetReal(d);
  } else {
    const RValue* v = e.eval(e, c, value);
    if (v == nullptr) return kExecError;
    if (v != &value) value = *v;
  }
  CInstance* inst = Other ? c.other : c.self;
  // The getter supplies the left operand. If it refuses, that is an error here whatever
  // UninitializedAsZero says.
  if (n.index != kTokAssign) {
    RValue current;
    if (!entry.getter(c.game, inst, index, current)) return FailExec(c, t.position, UnknownMessage(c, t.index, index));
    if (!ApplyCompound(n, c, current, value)) return kExecError;
    value = std::move(current);
  }
  // Direct fields skip the setter and its settable test, so write_direct alone decides that they
  // may be written.
  if (entry.field.write_direct) {
    WriteField(*inst, entry.field, index, value.Real());
    return kExecNormal;
  }
  if (!entry.settable || !entry.setter(c.game, inst, index, value))
    return FailExec(c, n.position, "Cannot assign to the variable");
  return kExecNormal;
}

// A specifier that was not given counts as self. The handlers are told only whether the target is
// other, so these three are the only targets they can serve.
bool SelfOrOther(int target) { return target == kSelf || target == kNotGiven || target == kOther; }

// argument0 .. argument15 read straight from the running script's frame.
const RValue* EvalArgument(const RToken& n, ExecContext& c, RValue&) { return &c.rt.arguments[n.slot]; }

// The constant specifier of a variable node, or false when it is computed.
bool ConstantSpecifier(const RToken& n, int& target) {
  if (n.kind == kNodeConstVariable) {
    target = n.instance;
    return true;
  }
  const RToken& inst = n.Child(0);
  // A constant that is not a real is left to the generic path, where EvalSpecifier reports the
  // wrong type.
  if (inst.kind != kNodeConstant || !inst.value.IsReal()) return false;
  target = SpecifierOf(inst.value.Real());
  return true;
}

}  // namespace

// Needs slot and bound to be set already, which LowerVariable does first. Special handlers exist
// only where the storage is known in advance; computed specifiers, objects, all and instance ids
// take the generic path.
EvalFn PickVariableEval(const RToken& n) {
  int target;
  if (!ConstantSpecifier(n, target)) return &EvalVariableGeneric;
  const bool plain = n.kind == kNodeConstVariable;
  if (n.index < kBuiltinVariableLimit) {
    if (n.bound == nullptr) return &EvalVariableGeneric;
    // Only the form without an index reads the argument slot directly; an indexed one continues to
    // the built-in handlers below.
    if (plain && n.slot >= 0 && (target == kSelf || target == kNotGiven || target == kOther)) return &EvalArgument;
    const InstanceField& f = EntryOf(n).field;
    if (f.kind != FieldKind::kNone && SelfOrOther(target)) {
      const bool other = target == kOther;
      if (!plain) return other ? &EvalFieldIndexed<true> : &EvalFieldIndexed<false>;
      // Reals get their own instantiation, which avoids the switch over field kinds on each read.
      if (f.kind == FieldKind::kReal)
        return other ? &EvalFieldPlain<true, FieldKind::kReal> : &EvalFieldPlain<false, FieldKind::kReal>;
      return other ? &EvalFieldPlain<true, FieldKind::kNone> : &EvalFieldPlain<false, FieldKind::kNone>;
    }
    if (target == kSelf || target == kNotGiven) return &EvalBuiltin<false>;
    if (target == kOther) return &EvalBuiltin<true>;
    return &EvalVariableGeneric;
  }
  switch (target) {
    case kLocal:
      if (n.slot < 0) return &EvalVariableGeneric;
      return plain ? &EvalListPlain<Storage::Local> : &EvalListIndexed<Storage::Local>;
    case kSelf: return plain ? &EvalListPlain<Storage::Self> : &EvalListIndexed<Storage::Self>;
    case kNotGiven: return plain ? &EvalListPlain<Storage::Plain> : &EvalListIndexed<Storage::Plain>;
    case kGlobal: return plain ? &EvalListPlain<Storage::Global> : &EvalListIndexed<Storage::Global>;
    default: return &EvalVariableGeneric;
  }
}

// Null means that the node has no real-only path and callers must use eval. A handler returned
// here may still decline at run time, for instance when the variable holds a string.
NumFn PickVariableNum(const RToken& n) {
  int target;
  if (!ConstantSpecifier(n, target)) return nullptr;
  const bool plain = n.kind == kNodeConstVariable;
  if (n.index < kBuiltinVariableLimit) {
    if (plain && n.slot >= 0 && (target == kSelf || target == kNotGiven || target == kOther)) return &NumArgument;
    if (n.bound == nullptr || EntryOf(n).field.kind == FieldKind::kNone || !SelfOrOther(target)) return nullptr;
    // The indexed handlers call num on each index child without testing it, so one child lacking
    // it rules out the fast path for the whole node.
    for (size_t k = 1; k < n.ChildCount(); ++k)
      if (n.Child(k).num == nullptr) return nullptr;
    const bool other = target == kOther;
    if (plain) return other ? &NumFieldPlain<true> : &NumFieldPlain<false>;
    return other ? &NumFieldIndexed<true> : &NumFieldIndexed<false>;
  }
  for (size_t k = 1; k < n.ChildCount(); ++k)
    if (n.Child(k).num == nullptr) return nullptr;
  switch (target) {
    case kLocal:
      if (n.slot < 0) return nullptr;
      return plain ? &NumListPlain<Storage::Local> : &NumListIndexed<Storage::Local>;
    case kSelf: return plain ? &NumListPlain<Storage::Self> : &NumListIndexed<Storage::Self>;
    case kNotGiven: return plain ? &NumListPlain<Storage::Plain> : &NumListIndexed<Storage::Plain>;
    case kGlobal: return plain ? &NumListPlain<Storage::Global> : &NumListIndexed<Storage::Global>;
    default: return nullptr;
  }
}

// Chosen by the target alone; the operator stays in the assignment node and is tested at run time.
// The target must have been lowered before, since its slot and binding are read here.
ExecFn PickAssignExec(const RToken& n) {
  const RToken& t = n.Child(0);
  int target;
  if (!ConstantSpecifier(t, target)) return &ExecAssignGeneric;
  if (t.index < kBuiltinVariableLimit) {
    // argument0.. and unbound names keep the generic path.
    if (t.bound == nullptr || t.slot >= 0 || !EntryOf(t).instance_scope || !SelfOrOther(target))
      return &ExecAssignGeneric;
    return target == kOther ? &ExecAssignBuiltin<true> : &ExecAssignBuiltin<false>;
  }
  switch (target) {
    // A local without a slot cannot be addressed directly, so the generic path finds or creates it
    // by id.
    case kLocal: return t.slot >= 0 ? &ExecAssignList<Storage::Local> : &ExecAssignGeneric;
    case kSelf: return &ExecAssignList<Storage::Self>;
    case kNotGiven: return &ExecAssignList<Storage::Plain>;
    case kGlobal: return &ExecAssignList<Storage::Global>;
    default: return &ExecAssignGeneric;
  }
}

}  // namespace ludora
