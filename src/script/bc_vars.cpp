// Variables for the executor: local arrays, list variables with their
// storage known when compiling, plain fields of the instance, and the
// general path by instance specifier.
#include <string>

#include "script/bc_internal.h"
#include "script/code.h"
#include "script/host.h"
#include "script/instance.h"
#include "script/instance_set.h"
#include "script/lexer.h"
#include "script/messages.h"
#include "script/number.h"
#include "script/operators.h"
#include "script/runtime.h"
#include "script/variables_builtin.h"
#include "shell/context.h"

namespace ludora::bc {
namespace {

// "Unknown variable NAME", for an element of an array "... or array index
// out of bounds"; always false.
bool FailUnknown(VmFrame& f, int position, int id, int index) {
  std::string name = VariableName(f.game, id);
  // Element 0 is stored where the plain variable is, so index 0 gets no array wording.
  if (index != 0) name += msg::Text(msg::kOrArrayIndexOutOfBounds);
  return Fail(f, position, msg::kUnknownVariable, name);
}

// A read that found nothing: the real 0 when the game asks for it.
bool Missing(VmFrame& f, int position, int id, int index, RValue& dest) {
  // Success here lets the instruction go on with 0 in its destination register; nothing is
  // created, so the variable stays unknown to later reads.
  if (f.game.settings.UninitializedAsZero) {
    dest.SetReal(0);
    return true;
  }
  return FailUnknown(f, position, id, index);
}

using Rows = std::vector<std::vector<RValue>>;

// The table is made on the first write past element 0, with one entry for each local register. Its
// outer size never changes afterwards, so a reference to one local's rows stays valid while other
// locals grow.
Rows& RowsOf(VmFrame& f, int local) {
  if (!f.arrays) {
    f.arrays = std::make_unique<std::vector<Rows>>(static_cast<size_t>(f.prog->locals));
    f.has_extras = true;
  }
  return (*f.arrays)[static_cast<size_t>(local)];
}

// Element `index` of a local register variable, or null (never written).
RValue* LocalElement(VmFrame& f, int local, int index) {
  // Element 0 lives in the register itself and the others in the side table, so an unset register
  // means that the whole array is unwritten.
  RValue& v = f.regs[local];
  if (v.IsUnset()) return nullptr;
  if (index == 0) return &v;
  if (!f.arrays) return nullptr;
  Rows& rows = (*f.arrays)[static_cast<size_t>(local)];
  // A combined index splits into row and column: 2 * kArrayDimension + 5 is row 2, column 5. Rows
  // have their own lengths, so both bounds are tested.
  const size_t row = static_cast<size_t>(index / kArrayDimension);
  const size_t col = static_cast<size_t>(index % kArrayDimension);
  if (row >= rows.size() || col >= rows[row].size()) return nullptr;
  return &rows[row][col];
}

// The element to write, making the local and the element as needed.
RValue& LocalSlot(VmFrame& f, int local, int index) {
  RValue& v = f.regs[local];
  // Writing a[3] first also makes a[0] a real 0. Without this the register would stay unset and
  // LocalElement would report the element just written as missing.
  if (v.IsUnset()) v.SetReal(0);
  if (index == 0) return v;
  Rows& rows = RowsOf(f, local);
  const size_t row = static_cast<size_t>(index / kArrayDimension);
  const size_t col = static_cast<size_t>(index % kArrayDimension);
  // Rows and columns grow only as far as the index needs, and skipped elements get a default
  // RValue. Growth can move a row's elements, so callers use the returned reference at once.
  if (rows.size() <= row) rows.resize(row + 1);
  if (rows[row].size() <= col) rows[row].resize(col + 1);
  return rows[row][col];
}

// The position of an id in local_ids is its register number, which GetArray uses in the other
// direction to name a variable in an error. The result is -1 for a local without a register.
int LocalRegister(VmFrame& f, int id) {
  const std::vector<int>& ids = f.code->local_ids;
  for (size_t k = 0; k < ids.size(); ++k)
    if (ids[k] == id) return static_cast<int>(k);
  return -1;
}

// A register takes precedence over extra_locals: when the id has a register that was never
// written, the answer is null and the list is not searched. WriteLocal chooses in the same order,
// so both reach the same storage.
const RValue* ReadLocal(VmFrame& f, int id, int index) {
  const int reg = LocalRegister(f, id);
  if (reg >= 0) return LocalElement(f, reg, index);
  if (!f.extra_locals) return nullptr;
  int hint = -1;
  RVariable* v = f.extra_locals->FindVariable(id, hint);
  return v ? v->Element(index) : nullptr;
}

// Unlike ReadLocal this creates what is missing, including the list itself on its first use.
// has_extras is set here as it is in RowsOf, so it covers both kinds of additional storage.
RValue& WriteLocal(VmFrame& f, int id, int index) {
  const int reg = LocalRegister(f, id);
  if (reg >= 0) return LocalSlot(f, reg, index);
  if (!f.extra_locals) {
    f.extra_locals = std::make_unique<CVariableList>();
    f.has_extras = true;
  }
  int hint = -1;
  return f.extra_locals->Variable(id, hint).MutableElement(index);
}

// Without a host there are no instances to find; the null result then counts as a missing variable
// in ReadInstance and as a refused write in WriteInstance.
CInstance* FirstOf(VmFrame& f, int object_or_all) {
  return f.game.host ? f.game.host->FirstInstance(object_or_all) : nullptr;
}
CInstance* ById(VmFrame& f, int id) { return f.game.host ? f.game.host->FindInstance(id) : nullptr; }

bool IsDeclaredGlobal(VmFrame& f, int id) { return id >= kFirstUserVariable && f.rt.globals.IsDeclared(id); }

// The result points to the live element for a user variable, but to `scratch` for a built-in,
// whose getter computes the value. The caller must keep `scratch` alive while it uses the pointer,
// and a change made through it reaches only user variables.
const RValue* ReadInstance(VmFrame& f, CInstance* inst, int id, int index, RValue& scratch, int& hint) {
  if (inst == nullptr) return nullptr;
  if (id < kBuiltinVariableLimit) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    return e != nullptr && e->getter(f.game, inst, index, scratch) ? &scratch : nullptr;
  }
  RVariable* v = inst->variables.FindVariable(id, hint);
  return v ? v->Element(index) : nullptr;
}

const RValue* ReadGlobal(VmFrame& f, int id, int index, int& hint) {
  RVariable* v = f.rt.globals.List().FindVariable(id, hint);
  return v ? v->Element(index) : nullptr;
}

// An object number or `all` reads the first matching instance only, while WriteBySpecifier writes
// to each of them. A null result covers a missing instance, variable or element alike.
const RValue* ReadBySpecifier(VmFrame& f, int target, int id, int index, RValue& scratch, int& hint) {
  CInstance* inst = nullptr;
  switch (target) {
    case kSelf: inst = f.self; break;
    case kOther: inst = f.other; break;
    case kAll: inst = FirstOf(f, kAll); break;
    case kNoone: return nullptr;
    case kGlobal: return ReadGlobal(f, id, index, hint);
    case kNotGiven:
      // A name declared global wins over a variable of self with the same name. WriteBySpecifier
      // makes the same test, so plain reads and writes agree on the storage.
      if (IsDeclaredGlobal(f, id)) return ReadGlobal(f, id, index, hint);
      inst = f.self;
      break;
    case kLocal: return ReadLocal(f, id, index);
    default:
      if (target >= kFirstInstanceId) inst = ById(f, target);
      else if (target >= 0) inst = FirstOf(f, target);
      break;
  }
  return ReadInstance(f, inst, id, index, scratch, hint);
}

// User variables and their elements are created on demand, so with an instance present only a
// built-in can refuse: when it has no table entry, is not settable, or its setter fails.
bool WriteInstance(VmFrame& f, CInstance* inst, int id, int index, const RValue& value, int& hint) {
  if (inst == nullptr) return false;
  if (id < kBuiltinVariableLimit) {
    const RBuiltinVariable* e = BuiltinVariables().At(id);
    return e != nullptr && e->settable && e->setter(f.game, inst, index, value);
  }
  inst->variables.Variable(id, hint).MutableElement(index) = value;
  return true;
}

bool WriteEach(VmFrame& f, int object_or_all, int id, int index, const RValue& value, int& hint) {
  bool ok = true;
  InstanceSet(f.game, f.self, f.other, object_or_all).ForEach([&](CInstance& inst) {
    ok = WriteInstance(f, &inst, id, index, value, hint);
  });
  return ok;
}

// False means that the write was refused; no error is reported here, because AssignGeneric turns
// it into a message with the position of the assignment.
bool WriteBySpecifier(VmFrame& f, int target, int id, int index, const RValue& value, int& hint) {
  switch (target) {
    case kSelf: return WriteInstance(f, f.self, id, index, value, hint);
    case kOther: return WriteInstance(f, f.other, id, index, value, hint);
    case kAll: return WriteEach(f, kAll, id, index, value, hint);
    case kNoone: return false;
    case kGlobal: f.rt.globals.List().Variable(id, hint).MutableElement(index) = value; return true;
    case kNotGiven:
      if (IsDeclaredGlobal(f, id)) {
        f.rt.globals.List().Variable(id, hint).MutableElement(index) = value;
        return true;
      }
      return WriteInstance(f, f.self, id, index, value, hint);
    case kLocal: WriteLocal(f, id, index) = value; return true;
    default:
      if (target >= kFirstInstanceId) return WriteInstance(f, ById(f, target), id, index, value, hint);
      if (target >= 0) return WriteEach(f, target, id, index, value, hint);
      return false;
  }
}

// current = current op value, in place; the variable is unchanged on failure.
bool ApplyCompound(VmFrame& f, int op, int position, RValue& current, const RValue& value) {
  if (op == kOpPlus && current.IsString() && value.IsString()) {
    // The room left is compared instead of the sum, so the addition cannot wrap. With a limit of
    // 10 and 7 characters present, 3 more pass and 4 fail.
    if (value.Text().size() > kMaxStringSize - current.Text().size())
      return Fail(f, position, msg::kConcatenationTooLong);
    current.AppendText(value.Text());  // in place when the text has one owner
    return true;
  }
  // The operator works on a copy, because it may fail after the variable has been handed to it;
  // only a successful result is moved back.
  RValue acc = current;
  msg::Id error{};
  if (!BinaryOperation(op, acc, value, &error)) return Fail(f, position, error);
  current = std::move(acc);
  return true;
}

// The default case serves kStorePlain, where the choice between the global list and self is made
// each time the instruction runs, by whether the id is declared global at that moment.
CVariableList& ListOf(VmFrame& f, int storage, int id) {
  switch (storage) {
    case kStoreSelf: return f.self->variables;
    case kStoreGlobal: return f.rt.globals.List();
    case kStoreOther: return f.other->variables;
    default: return f.rt.globals.IsDeclared(id) ? f.rt.globals.List() : f.self->variables;
  }
}

// A field read as a value.
double ReadField(const CInstance& inst, const InstanceField& fd, int index) {
  switch (fd.kind) {
    case FieldKind::kReal: return inst.*fd.real;
    case FieldKind::kInt: return static_cast<double>(inst.*fd.integer);
    case FieldKind::kBool: return inst.*fd.flag ? 1.0 : 0.0;
    case FieldKind::kAlarm:
      // An alarm index outside 0..kAlarmCount-1 reads as -1, and WriteField ignores such an index,
      // so neither touches memory beyond the array.
      return index >= 0 && index < kAlarmCount ? static_cast<double>(inst.alarm[index]) : -1.0;
    default: return 0;
  }
}

// A field written directly: the conversions of the variable's setter.
void WriteField(CInstance& inst, const InstanceField& fd, int index, double d) {
  switch (fd.kind) {
    case FieldKind::kReal: inst.*fd.real = d; break;
    case FieldKind::kInt: inst.*fd.integer = RoundToInt32(d); break;
    // The value is rounded before the test, with ties going to even: 0.5 becomes 0 and clears the
    // flag, while 0.6 becomes 1 and sets it. Negative values clear it too.
    case FieldKind::kBool: inst.*fd.flag = RoundHalfEven(d) >= 1; break;
    case FieldKind::kAlarm:
      if (index >= 0 && index < kAlarmCount) inst.alarm[index] = RoundToInt32(d);
      break;
    default: break;
  }
}

// The combined array index of checked index registers.
int CombinedIndex(VmFrame& f, const BcIns* ins) {
  // A single index arrives in c alone and is the column of row 0. With x as well, c becomes the
  // row: 2 and 5 give 2 * kArrayDimension + 5. No index at all gives element 0.
  int index = 0;
  if (ins->c != kNoReg) index = static_cast<int>(f.regs[ins->c].Real());
  if (static_cast<uint16_t>(ins->x) != kNoReg) index = index * kArrayDimension + static_cast<int>(f.regs[ins->x].Real());
  return index;
}

// Register b holds a specifier computed at run time. Without it the specifier comes from the tree,
// and kSelf remains when ConstSpec finds no constant, since that leaves its output untouched.
int TargetOf(VmFrame& f, const BcIns* ins, const RToken& var) {
  if (ins->b != kNoReg) return static_cast<int>(f.regs[ins->b].Real());
  int target = kSelf;
  ConstSpec(var, target);
  return target;
}

// Assignment to a built-in of self or other: plain fields directly, others
// through the setter.
bool AssignBuiltin(VmFrame& f, const RToken& n, CInstance* inst, int index, RValue value) {
  const RToken& t = n.Child(0);
  const auto& entry = *static_cast<const RBuiltinVariable*>(t.bound);
  if (n.index != kTokAssign) {
    // A compound assignment reads through the getter even if the field is written directly
    // afterwards, and the combined value then takes the same route as a plain one.
    RValue current;
    if (!entry.getter(f.game, inst, index, current)) return FailUnknown(f, t.position, t.index, index);
    if (!ApplyCompound(f, CompoundAssignOperator(n.index), n.position, current, value)) return false;
    value = std::move(current);
  }
  if (entry.field.write_direct) {
    WriteField(*inst, entry.field, index, value.Real());
    return true;
  }
  if (!entry.settable || !entry.setter(f.game, inst, index, value))
    return Fail(f, n.position, msg::kCannotAssign);
  return true;
}

// Assignment to a list variable whose storage is known when compiling.
bool AssignList(VmFrame& f, const RToken& n, int target, int index, const RValue& value) {
  const RToken& t = n.Child(0);
  if (n.index == kTokAssign) {
    if (target == kLocal) WriteLocal(f, t.index, index) = value;
    else WriteBySpecifier(f, target, t.index, index, value, t.hint);
    return true;
  }
  RValue scratch;
  // Dropping const is sound because VarSet sends only user variables here, so the pointer is to
  // the stored element and not to `scratch`. ApplyCompound can then update it in place.
  RValue* cur = target == kLocal ? const_cast<RValue*>(ReadLocal(f, t.index, index))
                                 : const_cast<RValue*>(ReadBySpecifier(f, target, t.index, index, scratch, t.hint));
  const int op = CompoundAssignOperator(n.index);
  if (cur != nullptr) return ApplyCompound(f, op, n.position, *cur, value);
  if (!f.game.settings.UninitializedAsZero) return FailUnknown(f, t.position, t.index, index);
  // A missing variable starts from 0, so += 5 stores 5. It is created only after the operator has
  // succeeded, and a failed one leaves no new variable behind.
  RValue acc(0.0);
  if (!ApplyCompound(f, op, n.position, acc, value)) return false;
  if (target == kLocal) WriteLocal(f, t.index, index) = std::move(acc);
  else WriteBySpecifier(f, target, t.index, index, acc, t.hint);
  return true;
}

// The slower route for any specifier. A compound assignment to an object reads its first instance
// and writes that one result to each: with 5 in the first and 9 in the second, += 1 leaves 6 in
// both.
bool AssignGeneric(VmFrame& f, const RToken& n, int target, int index, RValue value) {
  const RToken& t = n.Child(0);
  if (n.index != kTokAssign) {
    RValue scratch;
    const RValue* cur = ReadBySpecifier(f, target, t.index, index, scratch, t.hint);
    if (cur == nullptr) {
      if (!f.game.settings.UninitializedAsZero) return FailUnknown(f, t.position, t.index, index);
      scratch.SetReal(0);
      cur = &scratch;
    }
    // `cur` may point to a stored element, so the operator gets a copy and the variable changes
    // only through WriteBySpecifier.
    RValue acc = *cur;
    if (!ApplyCompound(f, CompoundAssignOperator(n.index), n.position, acc, value)) return false;
    value = std::move(acc);
  }
  if (!WriteBySpecifier(f, target, t.index, index, value, t.hint))
    return Fail(f, n.position, msg::kCannotAssign);
  return true;
}

}  // namespace

bool ArrayIndex(VmFrame& f, const BcIns* ins, int reg, int64_t& out) {
  const RValue* v = Resolve(f, ins, reg);
  if (v == nullptr) return false;
  if (v->IsString()) return Fail(f, ins->pos, msg::kArrayIndexType);
  // Clamping to one step outside the valid range keeps huge values from overflowing and still
  // tells the two errors apart: -7 becomes -1, 1e20 becomes kArrayDimension. Rounding comes first,
  // so -0.4 is index 0.
  out = RoundClamped(v->Real(), -1, kArrayDimension);
  if (out < 0) return Fail(f, ins->pos, msg::kNegativeArrayIndex);
  if (out >= kArrayDimension) return Fail(f, ins->pos, msg::kArrayIndexTooLarge);
  return true;
}

// False means that the specifier has to be computed at run time, and `target` is then unchanged,
// which TargetOf relies on.
bool ConstSpec(const RToken& n, int& target) {
  if (n.kind == kNodeConstVariable) {
    target = n.instance;
    return true;
  }
  const RToken& inst = n.Child(0);
  if (inst.kind != kNodeConstant || !inst.value.IsReal()) return false;
  target = SpecifierOf(inst.value.Real());
  return true;
}

bool GetArray(VmFrame& f, const BcIns* ins) {
  int64_t row = 0, col = 0;
  if (ins->op == BC_GETA2) {
    // The row is checked before the column, so when both are bad the row's error is reported. With
    // one index the row stays 0, which makes a[5] and a[0, 5] the same element.
    if (!ArrayIndex(f, ins, ins->c, row) || !ArrayIndex(f, ins, ins->x, col)) return false;
  } else if (!ArrayIndex(f, ins, ins->c, col)) {
    return false;
  }
  const int index = static_cast<int>(row * kArrayDimension + col);
  const RValue* e = LocalElement(f, ins->b, index);
  if (e == nullptr) return Missing(f, ins->pos, f.code->local_ids[ins->b], index, f.regs[ins->a]);
  f.regs[ins->a] = *e;
  return true;
}

bool SetArray(VmFrame& f, const BcIns* ins) {
  int64_t row = 0, col = 0;
  if (ins->op == BC_SETA2) {
    if (!ArrayIndex(f, ins, ins->b, row) || !ArrayIndex(f, ins, ins->x, col)) return false;
  } else if (!ArrayIndex(f, ins, ins->b, col)) {
    return false;
  }
  // The value is resolved and copied before LocalSlot runs, so a failed read neither creates the
  // local nor grows its rows.
  RValue value;
  if (ins->op == BC_SETA1K) {
    value.SetReal(ins->k);
  } else {
    const RValue* v = Resolve(f, ins, ins->c);
    if (v == nullptr) return false;
    value = *v;
  }
  LocalSlot(f, ins->a, static_cast<int>(row * kArrayDimension + col)) = std::move(value);
  return true;
}

// Operand c names the storage and x the variable id. The instruction keeps its own hint, so
// repeated runs can start from the remembered list position.
bool GetVar(VmFrame& f, const BcIns* ins) {
  CVariableList& list = ListOf(f, ins->c, ins->x);
  RVariable* v = list.FindVariable(ins->x, ins->hint);
  if (v == nullptr) return Missing(f, ins->pos, ins->x, 0, f.regs[ins->a]);
  f.regs[ins->a] = v->value;
  return true;
}

bool SetVar(VmFrame& f, const BcIns* ins) {
  const RValue& value = f.regs[ins->a];
  // Operand b is 0 for a plain assignment, which creates the variable if needed, and otherwise
  // holds the operator of a compound one.
  if (ins->b == 0) {
    ListOf(f, ins->c, ins->x).Variable(ins->x, ins->hint).value = value;
    return true;
  }
  RVariable* var = ListOf(f, ins->c, ins->x).FindVariable(ins->x, ins->hint);
  if (var != nullptr) {
    RValue& cur = var->value;
    // Two reals with +, - or * are computed in place, without the copy that ApplyCompound makes.
    // Other operators and types leave the switch or skip it and go there.
    if (cur.IsReal() && value.IsReal()) {
      const double a = cur.RawReal(), b = value.RawReal();
      switch (ins->b) {
        case kOpPlus: cur.PutReal(a + b); return true;
        case kOpMinus: cur.PutReal(a - b); return true;
        case kOpMultiply: cur.PutReal(a * b); return true;
        default: break;
      }
    }
    return ApplyCompound(f, ins->b, ins->pos, cur, value);
  }
  if (!f.game.settings.UninitializedAsZero)
    return FailUnknown(f, static_cast<int>(ins->k), ins->x, 0);
  RValue acc(0.0);
  if (!ApplyCompound(f, ins->b, ins->pos, acc, value)) return false;
  ListOf(f, ins->c, ins->x).Variable(ins->x, ins->hint).value = std::move(acc);
  return true;
}

bool GetField(VmFrame& f, const BcIns* ins) {
  const auto& entry = *static_cast<const RBuiltinVariable*>(ins->p);
  // A nonzero c selects other instead of self. The index is fixed at 0, so an alarm field means
  // alarm[0] here and in SetField.
  f.regs[ins->a].SetReal(ReadField(*(ins->c ? f.other : f.self), entry.field, 0));
  return true;
}

bool SetField(VmFrame& f, const BcIns* ins) {
  const auto& entry = *static_cast<const RBuiltinVariable*>(ins->p);
  WriteField(*(ins->c ? f.other : f.self), entry.field, 0, f.regs[ins->a].Real());
  return true;
}

bool VarGet(VmFrame& f, const BcIns* ins) {
  const RToken& n = *static_cast<const RToken*>(ins->p);
  // The common `id.name`: a user variable of the instance with that id.
  if (ins->b != kNoReg && ins->c == kNoReg && static_cast<uint16_t>(ins->x) == kNoReg &&
      n.index >= kBuiltinVariableLimit) {
    const double target = f.regs[ins->b].Real();
    // The upper bound keeps the conversion to int in range, and NaN fails the comparison. If the
    // instance or variable isn't found, control falls through to the general path, which decides
    // between 0 and an error.
    if (target >= kFirstInstanceId && target <= INT32_MAX) {
      if (CInstance* inst = ById(f, static_cast<int>(target))) {
        if (const RVariable* v = inst->variables.FindVariable(n.index, ins->hint)) {
          f.regs[ins->a] = v->value;
          return true;
        }
      }
    }
  }
  const int target = TargetOf(f, ins, n);
  const int index = CombinedIndex(f, ins);
  // `scratch` has to outlive `v`, which points into it when the variable is a built-in.
  RValue scratch;
  const RValue* v = ReadBySpecifier(f, target, n.index, index, scratch, ins->hint);
  if (v == nullptr) return Missing(f, n.position, n.index, index, f.regs[ins->a]);
  f.regs[ins->a] = *v;
  return true;
}

bool VarSet(VmFrame& f, const BcIns* ins) {
  const RToken& n = *static_cast<const RToken*>(ins->p);
  const RToken& t = n.Child(0);
  const int target = TargetOf(f, ins, t);
  const int index = CombinedIndex(f, ins);
  const RValue* v = Resolve(f, ins, ins->a);
  if (v == nullptr) return false;
  // The copy separates the value from the target: in `a += a` both could otherwise be the same
  // object, changing while the operator still reads it.
  const RValue value = *v;
  int konst;
  // Only a specifier known from the tree may take the shorter routes, which depend on the kind of
  // variable. The rest, such as a computed specifier, an object number or a user variable of
  // other, goes to AssignGeneric.
  if (ConstSpec(t, konst)) {
    if (t.index < kBuiltinVariableLimit) {
      if (t.bound != nullptr && t.slot < 0 && static_cast<const RBuiltinVariable*>(t.bound)->instance_scope &&
          SelfOrOther(target))
        return AssignBuiltin(f, n, target == kOther ? f.other : f.self, index, value);
    } else if ((target == kLocal && t.slot >= 0) || target == kSelf || target == kNotGiven || target == kGlobal) {
      return AssignList(f, n, target, index, value);
    }
  }
  return AssignGeneric(f, n, target, index, value);
}

}  // namespace ludora::bc
