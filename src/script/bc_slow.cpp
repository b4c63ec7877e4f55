// The executor's slow paths: operators on strings and failures, never
// written locals, conditions, the step budget, calls and `with`.
#include <string>

#include "script/bc_internal.h"
#include "script/builtin.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/extension_host.h"
#include "script/host.h"
#include "script/instance.h"
#include "script/instance_set.h"
#include "script/messages.h"
#include "script/number.h"
#include "script/operators.h"
#include "script/runtime.h"
#include "script/variables_builtin.h"
#include "shell/context.h"

namespace ludora::bc {
namespace {

// Resolve returns a pointer, so the zero it hands out for an unset register must outlive the call;
// one static serves every such read.
const RValue& Zero() {
  static const RValue zero(0.0);
  return zero;
}

// Looks up where this register is read by instruction index, and falls back to the instruction's
// own position. The index is counted from f.base, so ins must point into the array that base
// starts.
int LocalReadPosition(const VmFrame& f, const BcIns* ins, int reg) {
  const int at = static_cast<int>(ins - f.base);
  for (const BcLocalRead& r : f.prog->local_reads)
    if (r.ins == at && r.reg == reg) return r.pos;
  return ins->pos;
}

// The operand of a binary instruction: the register, or the constant k.
const RValue* OperandOf(VmFrame& f, const BcIns* ins, const RValue* v, RValue& constant) {
  // A null v stands for the constant, which is built in storage the caller owns so the returned
  // pointer stays valid.
  if (v == nullptr) {
    constant.SetReal(ins->k);
    return &constant;
  }
  // The register number is recovered from the address, so v has to point into f.regs.
  if (v->IsUnset()) return Resolve(f, ins, static_cast<int>(v - f.regs));
  return v;
}

}  // namespace

// The result is false on purpose: a caller can report and leave in one return statement.
bool Fail(VmFrame& f, int position, msg::Id message) {
  ReportCodeError(f.rt, *f.code, position, msg::Text(message));
  return false;
}

bool Fail(VmFrame& f, int position, msg::Id message, std::string_view tail) {
  ReportCodeError(f.rt, *f.code, position, msg::With(message, tail));
  return false;
}

// Gives the register itself, the shared zero when the game settings allow it, or null once the
// error has been reported. The register stays unset either way, so a later read comes through here
// again.
const RValue* Resolve(VmFrame& f, const BcIns* ins, int reg) {
  const RValue& v = f.regs[reg];
  if (!v.IsUnset()) return &v;
  if (f.game.settings.UninitializedAsZero) return &Zero();
  const int id = f.code->local_ids[reg];
  Fail(f, LocalReadPosition(f, ins, reg), msg::kUnknownVariable, VariableName(f.game, id));
  return nullptr;
}

bool Binary(VmFrame& f, const BcIns* ins, int op, int a, const RValue* l, const RValue* r) {
  RValue kl, kr;
  l = OperandOf(f, ins, l, kl);
  if (l == nullptr) return false;
  r = OperandOf(f, ins, r, kr);
  if (r == nullptr) return false;
  RValue& dest = f.regs[a];
  // Only when the left operand is the destination register itself can the append skip building a
  // new string. The length test subtracts instead of adding, so the sum of two sizes cannot
  // overflow.
  if (&dest == l && op == kOpPlus && l->IsString() && r->IsString()) {
    // s += t appends in place when s holds the only reference.
    if (r->Text().size() > kMaxStringSize - l->Text().size()) return Fail(f, ins->pos, msg::kConcatenationTooLong);
    // In s += s the source is the very value being extended; the copy keeps its text readable
    // while dest changes.
    if (r == l) {
      const RValue copy = *r;
      dest.AppendText(copy.Text());
    } else {
      dest.AppendText(r->Text());
    }
    return true;
  }
  // The result is built apart because dest may also be an operand, and a failed operation then
  // leaves dest as it was.
  RValue out;
  msg::Id error{};
  if (!BinaryOperation(op, *l, *r, out, &error)) return Fail(f, ins->pos, error);
  dest = std::move(out);
  return true;
}

// Gives 1 for true, 0 for false and -1 once an error is reported, so callers must test for -1
// before using it as a condition. The operator comes from ins->x.
int Compare(VmFrame& f, const BcIns* ins, const RValue* l, const RValue* r) {
  RValue kl, kr;
  l = OperandOf(f, ins, l, kl);
  if (l == nullptr) return -1;
  r = OperandOf(f, ins, r, kr);
  if (r == nullptr) return -1;
  RValue out;
  msg::Id error{};
  if (!BinaryOperation(ins->x, *l, *r, out, &error)) {
    Fail(f, ins->pos, error);
    return -1;
  }
  return IsTrue(out) ? 1 : 0;
}

bool Unary(VmFrame& f, const BcIns* ins, int op) {
  const RValue* v = Resolve(f, ins, ins->b);
  if (v == nullptr) return false;
  // The operation works on a copy: register b keeps its value, and a failure leaves register a
  // untouched.
  RValue s = *v;
  msg::Id error{};
  if (!UnaryOperation(op, s, &error)) return Fail(f, ins->pos, error);
  f.regs[ins->a] = std::move(s);
  return true;
}

// An unset mark is never copied on: the target gets a real value or the move fails.
bool Move(VmFrame& f, const BcIns* ins) {
  const RValue* v = Resolve(f, ins, ins->b);
  if (v == nullptr) return false;
  f.regs[ins->a] = *v;
  return true;
}

// Has the same three results as Compare. A string is an error here, and ins->c only picks which
// message is reported.
int Truth(VmFrame& f, const BcIns* ins) {
  const RValue* v = Resolve(f, ins, ins->a);
  if (v == nullptr) return -1;
  if (v->IsString()) {
    Fail(f, ins->pos, ins->c == kMsgBoolean ? msg::kBooleanExpected : msg::kExpressionExpected);
    return -1;
  }
  return IsTrue(v->Real()) ? 1 : 0;
}

bool Index(VmFrame& f, const BcIns* ins) {
  int64_t i;
  if (!ArrayIndex(f, ins, ins->b, i)) return false;
  f.regs[ins->a].SetReal(static_cast<double>(i));
  return true;
}

bool SpecifierOfRegister(VmFrame& f, const BcIns* ins) {
  const RValue* v = Resolve(f, ins, ins->b);
  if (v == nullptr) return false;
  if (v->IsString()) return Fail(f, ins->pos, msg::kVariableIndexType);
  // Clamping comes before the cast because converting an out-of-range double to int is undefined;
  // 1e12 becomes 2147483647.
  f.regs[ins->a].SetReal(static_cast<int>(RoundClamped(v->Real(), INT32_MIN, INT32_MAX)));
  return true;
}

bool StepBudget(VmFrame& f, const BcIns* ins) {
  if (f.rt.step_budget-- > 0) return true;
  // The test has already taken the count from 0 to -1, and EnterScript reads a negative budget as
  // no limit. Putting 0 back keeps the budget exhausted: with 1 left, one call passes and every
  // later one fails.
  f.rt.step_budget = 0;
  return Fail(f, ins->pos, msg::kStepBudgetExhausted);
}

bool RepeatInit(VmFrame& f, const BcIns* ins) {
  const RValue* v = Resolve(f, ins, ins->b);
  if (v == nullptr) return false;
  if (v->IsString()) return Fail(f, ins->pos, msg::kRepeatCountType);
  // A negative count becomes 0, so -3 repeats nothing.
  f.regs[ins->a].SetReal(static_cast<double>(RoundClamped(v->Real(), 0, INT64_MAX)));
  return true;
}

// Copies the argument to the spare register ins->j, so the pointer returned leads into this
// frame's registers even when the value was the shared zero.
const RValue* LocalArgument(VmFrame& f, const BcIns* ins) {
  const RValue* v = Resolve(f, ins, ins->b);
  if (v == nullptr) return nullptr;
  RValue& spare = f.regs[ins->j];
  spare = *v;
  return &spare;
}

VmFrame* EnterScript(VmFrame& f, const BcIns* ins, const RValue* from) {
  const int script = ins->x;
  ScriptRuntime& rt = f.rt;
  // The unsigned cast turns a negative id into a huge one, so a single comparison rejects both
  // ends; an empty entry in the table counts as non-existing too.
  if (static_cast<unsigned>(script) >= rt.scripts.size() || !rt.scripts[static_cast<size_t>(script)]) {
    Fail(f, ins->pos, msg::kNonExistingScript);
    return nullptr;
  }
  if (rt.Depth() >= kMaxRunDepth) {
    Fail(f, ins->pos, msg::kRecursionTooDeep);
    return nullptr;
  }
  if (rt.step_budget >= 0 && !StepBudget(f, ins)) return nullptr;
  const CCode& code = *rt.scripts[static_cast<size_t>(script)];
  // Slots are added one at a time as calls nest deeper and are then reused. They are held by
  // pointer, so growing the vector does not move the frame of a running call.
  if (rt.call_top == static_cast<int>(rt.call_slots.size()))
    rt.call_slots.emplace_back(new CallSlot(f.game, rt));
  CallSlot& slot = *rt.call_slots[static_cast<size_t>(rt.call_top)];
  if (slot.fitted != script) FitCallSlot(slot, code, script);
  if (rt.step_budget >= 0) {
    // The counting instructions: the slot is no longer fitted for a call without a budget.
    slot.frame.base = code.program->code.data();
    slot.fitted = -1;
  }
  return EnterCallSlot(f, ins, slot, from);
}

// Buffers only grow: a slot that once held 40 registers keeps them for a script that needs 10. The
// frame pointers therefore change only on reallocation, while the code, program and base are set
// on each fitting.
void FitCallSlot(CallSlot& slot, const CCode& code, int script) {
  const BcProgram& prog = *code.program;
  // Room for the registers and `with` states (stale contents need not be kept).
  if (slot.reg_capacity < prog.registers) {
    slot.regs = std::make_unique<RValue[]>(static_cast<size_t>(prog.registers));
    slot.reg_capacity = prog.registers;
    slot.frame.regs = slot.regs.get();
  }
  if (slot.with_capacity < prog.with_states) {
    slot.withs = std::make_unique<WithState[]>(static_cast<size_t>(prog.with_states));
    slot.with_capacity = prog.with_states;
    slot.frame.withs = slot.withs.get();
  }
  slot.frame.code = &code;
  slot.frame.prog = &prog;
  slot.frame.base = prog.unbudgeted.data();
  slot.frame.script = script;
  slot.fitted = script;
  slot.locals = prog.locals;
}

void ReleaseFrameExtras(VmFrame& f) {
  f.arrays.reset();
  f.extra_locals.reset();
  f.has_extras = false;
}

bool CallExtension(VmFrame& f, const BcIns* ins) {
  RValue& out = f.regs[ins->a];
  // The result is 0 before the call, so a missing host or an extension that writes nothing still
  // leaves a defined value.
  out.SetReal(0);
  ExtensionHost* extensions = f.game.script->extensions;
  if (extensions == nullptr) return Fail(f, ins->pos, msg::kNoExtension);
  return extensions->Call(f.game, ins->x, f.self, f.other, ins->c, f.regs + ins->b, out);
}

namespace {

// Self and other for the body, once for one instance or each of a snapshot.
void Enter(VmFrame& f, WithState& w, CInstance* inst) {
  // Inside the body, other is the instance that ran the `with`, so w.self must be saved before
  // this is called.
  f.other = w.self;
  f.self = inst;
}

// Life is checked when an instance's turn comes, not when the list was made, since the body may
// have ended it meanwhile. The list is fetched anew by depth because a nested `with` can resize
// with_buffers and move its elements.
CInstance* NextAlive(VmFrame& f, WithState& w) {
  std::vector<CInstance*>& list = f.rt.with_buffers[static_cast<size_t>(w.depth)];
  while (w.next < list.size()) {
    CInstance* inst = list[w.next++];
    if (inst->Alive()) return inst;
  }
  return nullptr;
}

int BeginEach(VmFrame& f, WithState& w, const InstanceSet& set) {
  if (f.game.host == nullptr) return 0;
  const size_t depth = static_cast<size_t>(f.rt.with_depth);
  if (f.rt.with_buffers.size() <= depth) f.rt.with_buffers.resize(depth + 1);
  std::vector<CInstance*>& list = f.rt.with_buffers[depth];
  list.clear();
  set.Collect(list);
  // Taking the level now makes a `with` nested in the body use the next buffer instead of
  // overwriting this one.
  ++f.rt.with_depth;
  w.self = f.self;
  w.other = f.other;
  w.depth = static_cast<int>(depth);
  w.next = 0;
  CInstance* first = NextAlive(f, w);
  if (first == nullptr) {
    // No body will run, so the level just taken is given back here; w must be an element of
    // f.withs for its index to come out right.
    WithEnd(f, static_cast<int>(&w - f.withs));
    return 0;
  }
  Enter(f, w, first);
  return 1;
}

}  // namespace

// Gives 1 to run the body, 0 to skip it and -1 after a reported error. Fail never returns true, so
// the conditional returns below always yield -1.
int WithBegin(VmFrame& f, const BcIns* ins) {
  const RValue* v = Resolve(f, ins, ins->a);
  if (v == nullptr) return -1;
  if (v->IsString()) return Fail(f, ins->pos, msg::kObjectIdExpected) ? 0 : -1;
  const int target = static_cast<int>(RoundClamped(v->Real(), INT32_MIN, INT32_MAX));
  WithState& w = f.withs[ins->x];
  CInstance* single = nullptr;
  switch (target) {
    // Self and other are taken as they are, alive or not.
    case kSelf:
    case kNotGiven: single = f.self; break;
    case kOther: single = f.other; break;
    case kGlobal: return Fail(f, ins->pos, msg::kWithGlobal) ? 0 : -1;
    case kLocal: return Fail(f, ins->pos, msg::kWithLocal) ? 0 : -1;
    default: {
      // All and an object's family are walked as a snapshot; one instance
      // by id is entered once, as self is (break and continue differ);
      // noone and other negative values name none.
      const InstanceSet set(f.game, f.self, f.other, target, Accept::kAll | Accept::kObjects | Accept::kIds);
      if (KindOf(target, Accept::kIds) != TargetKind::kId) return BeginEach(f, w, set);
      single = set.First();
      if (single == nullptr) return 0;
      break;
    }
  }
  w.self = f.self;
  w.other = f.other;
  // A depth of -1 marks a single instance without a buffer, which makes WithNext finish after one
  // pass and WithEnd leave with_depth alone.
  w.depth = -1;
  Enter(f, w, single);
  return 1;
}

bool WithNext(VmFrame& f, const BcIns* ins) {
  WithState& w = f.withs[ins->x];
  if (w.depth >= 0) {
    if (CInstance* inst = NextAlive(f, w)) {
      // Only self moves on; other is the same for every instance of the walk.
      f.self = inst;
      return true;
    }
  }
  WithEnd(f, ins->x);
  return false;
}

// Restores the outer self and other, and tells whether a snapshot was released. Nested states must
// end innermost first, because with_depth is a plain count of the buffers in use.
bool WithEnd(VmFrame& f, int state) {
  WithState& w = f.withs[state];
  f.self = w.self;
  f.other = w.other;
  if (w.depth < 0) return false;
  f.rt.with_buffers[static_cast<size_t>(w.depth)].clear();
  --f.rt.with_depth;
  // Ending the same state again then cannot lower with_depth a second time.
  w.depth = -1;
  return true;
}

// Labels match by kind and exact value: no tolerance for reals.
bool SameValue(const RValue& a, const RValue& b) {
  // Kinds are compared first, so 1 never matches "1", and the line below reads both values as the
  // same kind. With exact reals, 0.1 + 0.2 does not match 0.3.
  if (a.kind() != b.kind()) return false;
  return a.IsReal() ? a.Real() == b.Real() : a.Text() == b.Text();
}

void DeclareGlobals(VmFrame& f, const BcIns* ins) {
  // The instruction carries a token, and each of its children names one global by index.
  for (const auto& child : static_cast<const RToken*>(ins->p)->children) f.rt.globals.DeclareGlobal(child->index);
}

bool Return(VmFrame& f, const BcIns* ins) {
  const RValue* v = Resolve(f, ins, ins->a);
  if (v == nullptr) return false;
  // The value is copied out of the register; if resolving it failed, the frame's result is not
  // touched.
  ResultOf(f) = *v;
  return true;
}

}  // namespace ludora::bc
