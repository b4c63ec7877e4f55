// The instruction loop: a threaded dispatch (each handler jumps straight to
// the next one). Every handler has an inline path for reals and set values
// and calls a cold function in bc_slow.cpp / bc_vars.cpp for anything else.
#include <immintrin.h>

#include <new>
#include <stdexcept>

#include "script/bc_internal.h"
#include "script/builtin.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/instance.h"
#include "script/messages.h"
#include "script/operators.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {
namespace {


// Round to nearest even by the CPU's conversion: INT64_MIN for NaN and
// values out of range, as RoundToInt64.
inline int64_t FastRound(double d) { return _mm_cvtsd_si64(_mm_set_sd(d)); }

// The operator on two reals; false where the slow path must decide (a zero
// divisor, unless the divisor is a constant known not to be zero).
template <int Op, bool NonZero = false>
inline bool RealOp(double a, double b, double& out) {
  if constexpr (Op == kOpPlus) out = a + b;
  else if constexpr (Op == kOpMinus) out = a - b;
  else if constexpr (Op == kOpMultiply) out = a * b;
  else if constexpr (Op == kOpDivide) {
    if (!NonZero && b == 0) return false;
    out = a / b;
  } else if constexpr (Op == kOpDiv) {
    if (!NonZero && b == 0) return false;
    out = TruncatedQuotient(a, b);
  } else if constexpr (Op == kOpMod) {
    if (!NonZero && b == 0) return false;
    out = a - TruncatedQuotient(a, b) * b;
  } else if constexpr (Op == kOpAnd) out = IsTrue(a) && IsTrue(b) ? 1 : 0;
  else if constexpr (Op == kOpOr) out = IsTrue(a) || IsTrue(b) ? 1 : 0;
  else if constexpr (Op == kOpXor) out = IsTrue(a) != IsTrue(b) ? 1 : 0;
  else if constexpr (Op == kOpBitOr) out = static_cast<double>(FastRound(a) | FastRound(b));
  else if constexpr (Op == kOpBitAnd) out = static_cast<double>(FastRound(a) & FastRound(b));
  else if constexpr (Op == kOpBitXor) out = static_cast<double>(FastRound(a) ^ FastRound(b));
  else if constexpr (Op == kOpShiftLeft || Op == kOpShiftRight) {
    // Counts 0..63 inline; the wrapped and out-of-range counts out of line.
    const uint64_t count = static_cast<uint64_t>(FastRound(b)) & 0xFF;
    const uint64_t value = static_cast<uint64_t>(FastRound(a));
    if (LUDORA_LIKELY(count < 64))
      out = static_cast<double>(static_cast<int64_t>(Op == kOpShiftLeft ? value << count : value >> count));
    else
      out = static_cast<double>(Op == kOpShiftLeft ? ShiftLeft(FastRound(a), b) : ShiftRight(FastRound(a), b));
  }
  else out = CompareDifference(Op, a - b) ? 1 : 0;
  return true;
}

[[gnu::cold, gnu::noinline]] void PutOverString(RValue& v, double d) { v.SetReal(d); }

// Stores a real: in place unless the value holds a string, whose release
// stays out of line so that the stored real need not leave its CPU register.
inline void Put(RValue& v, double d) {
  if (LUDORA_LIKELY(!v.IsString())) v.PutReal(d);
  else PutOverString(v, d);
}

// The list variable of a GETV/SETV at its remembered list position, or null
// (not there, moved, or a name declared global since): the caller then takes
// the general path, which finds it and remembers the new position.
inline RVariable* CachedVariable(VmFrame& f, const BcIns* ins) {
  CVariableList* list;
  switch (ins->c) {
    case kStoreSelf: list = &f.self->variables; break;
    case kStoreOther: list = &f.other->variables; break;
    case kStoreGlobal: list = &f.rt.globals.List(); break;
    default:
      if (f.rt.globals.IsDeclared(ins->x)) return nullptr;
      list = &f.self->variables;
      break;
  }
  const unsigned slot = static_cast<unsigned>(ins->hint);
  if (slot >= static_cast<unsigned>(list->Count())) return nullptr;
  RVariable& v = list->At(static_cast<int>(slot));
  return v.id == ins->x ? &v : nullptr;
}

using Rows = std::vector<std::vector<RValue>>;

// Element [row, col] of a local that exists, or null.
inline RValue* LocalElement(VmFrame& f, int local, int64_t row, int64_t col) {
  if (row == 0 && col == 0) return &f.regs[local];
  if (!f.arrays) return nullptr;
  Rows& rows = (*f.arrays)[local];
  if (static_cast<uint64_t>(row) >= rows.size()) return nullptr;
  std::vector<RValue>& r = rows[row];
  if (static_cast<uint64_t>(col) >= r.size()) return nullptr;
  return &r[col];
}

// The call depth below which a script call may take the inline path: the
// call frames that exist, within the recursion limit, and none while a step
// budget is counting (its calls take the long way). Frames are only ever
// added and the runs that enclose this loop stay the same while it runs, so
// the limit only needs computing again after the long way added a frame.
inline int CallLimit(const ScriptRuntime& rt) {
  if (rt.step_budget >= 0) return 0;
  const int slots = static_cast<int>(rt.call_slots.size());
  const int room = kMaxRunDepth - rt.run_depth;
  return slots < room ? slots : room;
}

inline bool ValidIndex(int64_t i) { return static_cast<uint64_t>(i) < static_cast<uint64_t>(kArrayDimension); }

// Leaves every called frame from `f` down to (not including) `entry`,
// naming each script in the pending error when `name` is set.
[[gnu::cold]] void Unwind(VmFrame& f, VmFrame& entry, bool name = false) {
  VmFrame* F = &f;
  while (F != &entry) {
    if (name) F->rt.error.UnwindThrough(msg::Text(msg::kInScript), ScriptName(F->game, F->script));
    VmFrame* caller = F->caller;
    bc::LeaveScript(*F);
    F = caller;
  }
}

// Code that asks for more memory than there is (or for a longer string than
// a value may hold) fails like any other run-time error of the statement
// that asked, instead of ending the program.
[[gnu::cold]] bool Abort(VmFrame& f, VmFrame& entry, int at, const char* message) {
  f.at = at;
  ReportCodeError(f.rt, *f.code, StatementAt(*f.prog, at), message);
  Unwind(f, entry, true);
  return false;
}

}  // namespace

bool RunBytecode(VmFrame& entry) {
  static const void* const kLabels[] = {
#define LUDORA_BC_LABEL(NAME, FORM, TEXT) &&L_##NAME,
      LUDORA_BC_OPS(LUDORA_BC_LABEL)
#undef LUDORA_BC_LABEL
  };
  static_assert(sizeof(kLabels) / sizeof(kLabels[0]) == BC_COUNT, "one label per instruction");

  // The frame running, its registers and instructions: they change when a
  // script is called and when it returns.
  VmFrame* F = &entry;
  RValue* R = F->regs;
  ScriptRuntime& rt = F->rt;
  const BcIns* base = rt.step_budget >= 0 ? F->prog->code.data() : F->prog->unbudgeted.data();
  const BcIns* ip = base;
  F->base = base;
  int call_limit = CallLimit(rt);
  const RValue* call_args = nullptr;  // the first argument of the script call being entered
  VmFrame* entered = nullptr;         // the frame of the script call being entered

#define NEXT                 \
  do {                       \
    ++ip;                    \
    goto* kLabels[ip->op];   \
  } while (0)
#define JUMP(t)              \
  do {                       \
    ip = base + (t);         \
    goto* kLabels[ip->op];   \
  } while (0)
#define CHECK(call) \
  do {              \
    if (!(call)) goto fail; \
  } while (0)

  try {
  goto* kLabels[ip->op];

L_NOP:
  NEXT;
L_LOADK:
  Put(R[ip->a], ip->k);
  NEXT;
L_LOADS:
  R[ip->a] = *static_cast<const RValue*>(ip->p);
  NEXT;
L_MOVE: {
  const RValue& s = R[ip->b];
  if (LUDORA_LIKELY(s.IsReal())) {
    Put(R[ip->a], s.RawReal());
    NEXT;
  }
  if (LUDORA_LIKELY(!s.IsUnset())) {
    R[ip->a] = s;
    NEXT;
  }
  CHECK(bc::Move(*F, ip));
  NEXT;
}
L_GETARG: {
  const ScriptRuntime::Arguments& args = *F->args;
  const int k = ip->b;
  if (LUDORA_LIKELY(k < args.count && args.values[k].IsReal())) {
    Put(R[ip->a], args.values[k].RawReal());
    NEXT;
  }
  R[ip->a] = args.Read(k);  // a string, or 0 when not passed
  NEXT;
}
L_GETA1: {
  const RValue& iv = R[ip->c];
  if (LUDORA_LIKELY(iv.IsReal() && !R[ip->b].IsUnset())) {
    const int64_t i = FastRound(iv.RawReal());
    if (ValidIndex(i)) {
      if (const RValue* e = LocalElement(*F, ip->b, 0, i)) {
        R[ip->a] = *e;
        NEXT;
      }
    }
  }
  CHECK(bc::GetArray(*F, ip));
  NEXT;
}
L_GETA2: {
  const RValue& rv = R[ip->c];
  const RValue& cv = R[ip->x];
  if (LUDORA_LIKELY(rv.IsReal() && cv.IsReal() && !R[ip->b].IsUnset())) {
    const int64_t row = FastRound(rv.RawReal());
    const int64_t col = FastRound(cv.RawReal());
    if (ValidIndex(row) && ValidIndex(col)) {
      if (const RValue* e = LocalElement(*F, ip->b, row, col)) {
        R[ip->a] = *e;
        NEXT;
      }
    }
  }
  CHECK(bc::GetArray(*F, ip));
  NEXT;
}
L_SETA1: {
  const RValue& iv = R[ip->b];
  const RValue& v = R[ip->c];
  if (LUDORA_LIKELY(iv.IsReal() && !v.IsUnset() && !R[ip->a].IsUnset())) {
    const int64_t i = FastRound(iv.RawReal());
    if (ValidIndex(i)) {
      if (RValue* e = LocalElement(*F, ip->a, 0, i)) {
        *e = v;
        NEXT;
      }
    }
  }
  CHECK(bc::SetArray(*F, ip));
  NEXT;
}
L_SETA2: {
  const RValue& rv = R[ip->b];
  const RValue& cv = R[ip->x];
  const RValue& v = R[ip->c];
  if (LUDORA_LIKELY(rv.IsReal() && cv.IsReal() && !v.IsUnset() && !R[ip->a].IsUnset())) {
    const int64_t row = FastRound(rv.RawReal());
    const int64_t col = FastRound(cv.RawReal());
    if (ValidIndex(row) && ValidIndex(col)) {
      if (RValue* e = LocalElement(*F, ip->a, row, col)) {
        *e = v;
        NEXT;
      }
    }
  }
  CHECK(bc::SetArray(*F, ip));
  NEXT;
}
L_SETA1K: {
  const RValue& iv = R[ip->b];
  if (LUDORA_LIKELY(iv.IsReal() && !R[ip->a].IsUnset())) {
    const int64_t i = FastRound(iv.RawReal());
    if (ValidIndex(i)) {
      if (RValue* e = LocalElement(*F, ip->a, 0, i)) {
        Put(*e, ip->k);
        NEXT;
      }
    }
  }
  CHECK(bc::SetArray(*F, ip));
  NEXT;
}
L_GETV: {
  const RVariable* v = CachedVariable(*F, ip);
  if (LUDORA_LIKELY(v != nullptr && v->value.IsReal())) {
    Put(R[ip->a], v->value.RawReal());
    NEXT;
  }
  CHECK(bc::GetVar(*F, ip));
  NEXT;
}
L_SETV: {
  const RValue& value = R[ip->a];
  RVariable* v = CachedVariable(*F, ip);
  if (LUDORA_LIKELY(v != nullptr && value.IsReal())) {
    RValue& cur = v->value;
    const double d = value.RawReal();
    if (ip->b == 0) {
      Put(cur, d);
      NEXT;
    }
    if (cur.IsReal()) {
      if (ip->b == kOpPlus) {
        cur.PutReal(cur.RawReal() + d);
        NEXT;
      }
      if (ip->b == kOpMinus) {
        cur.PutReal(cur.RawReal() - d);
        NEXT;
      }
    }
  }
  CHECK(bc::SetVar(*F, ip));
  NEXT;
}
L_GETF:
  CHECK(bc::GetField(*F, ip));
  NEXT;
L_SETF:
  CHECK(bc::SetField(*F, ip));
  NEXT;
L_VGET:
  CHECK(bc::VarGet(*F, ip));
  NEXT;
L_VSET:
  CHECK(bc::VarSet(*F, ip));
  NEXT;
L_SPECIFIER: {
  const RValue& v = R[ip->b];
  if (LUDORA_LIKELY(v.IsReal())) {
    const int64_t t = FastRound(v.RawReal());  // INT64_MIN for NaN: the slow path
    if (LUDORA_LIKELY(t >= INT32_MIN && t <= INT32_MAX)) {
      Put(R[ip->a], static_cast<double>(t));
      NEXT;
    }
  }
  CHECK(bc::SpecifierOfRegister(*F, ip));
  NEXT;
}
L_INDEX:
  CHECK(bc::Index(*F, ip));
  NEXT;
L_NEG: {
  const RValue& v = R[ip->b];
  if (LUDORA_LIKELY(v.IsReal())) {
    Put(R[ip->a], -v.RawReal());
    NEXT;
  }
  CHECK(bc::Unary(*F, ip, kOpMinus));
  NEXT;
}
L_NOT: {
  const RValue& v = R[ip->b];
  if (LUDORA_LIKELY(v.IsReal())) {
    Put(R[ip->a], IsTrue(v.RawReal()) ? 0 : 1);
    NEXT;
  }
  CHECK(bc::Unary(*F, ip, kOpNot));
  NEXT;
}
L_BITNOT: {
  const RValue& v = R[ip->b];
  if (LUDORA_LIKELY(v.IsReal())) {
    Put(R[ip->a], static_cast<double>(~FastRound(v.RawReal())));
    NEXT;
  }
  CHECK(bc::Unary(*F, ip, kOpBitNot));
  NEXT;
}
L_UNARY:
  CHECK(bc::Unary(*F, ip, ip->c));
  NEXT;

#define LUDORA_BIN_IMPL(N, O, ...)                                                               \
  L_##N##_RR : {                                                                                 \
    const RValue& l = R[ip->b];                                                                  \
    const RValue& r = R[ip->c];                                                                  \
    double out;                                                                                  \
    if (LUDORA_LIKELY(l.IsReal() && r.IsReal()) && RealOp<O>(l.RawReal(), r.RawReal(), out)) { \
      Put(R[ip->a], out);                                                                     \
      NEXT;                                                                                      \
    }                                                                                            \
    CHECK(bc::Binary(*F, ip, O, ip->a, &l, &r));                                                  \
    NEXT;                                                                                        \
  }                                                                                              \
  L_##N##_RK : {                                                                                 \
    const RValue& l = R[ip->b];                                                                  \
    double out;                                                                                  \
    if (LUDORA_LIKELY(l.IsReal()) && RealOp<O, true>(l.RawReal(), ip->k, out)) {                \
      Put(R[ip->a], out);                                                                     \
      NEXT;                                                                                      \
    }                                                                                            \
    CHECK(bc::Binary(*F, ip, O, ip->a, &l, nullptr));                                             \
    NEXT;                                                                                        \
  }                                                                                              \
  L_##N##_KR : {                                                                                 \
    const RValue& r = R[ip->c];                                                                  \
    double out;                                                                                  \
    if (LUDORA_LIKELY(r.IsReal()) && RealOp<O>(ip->k, r.RawReal(), out)) {                      \
      Put(R[ip->a], out);                                                                     \
      NEXT;                                                                                      \
    }                                                                                            \
    CHECK(bc::Binary(*F, ip, O, ip->a, nullptr, &r));                                             \
    NEXT;                                                                                        \
  }
  LUDORA_BC_BINOPS(LUDORA_BIN_IMPL)
#undef LUDORA_BIN_IMPL

L_BINARY:
  CHECK(bc::Binary(*F, ip, ip->x, ip->a, &R[ip->b], &R[ip->c]));
  NEXT;

#define LUDORA_CMP_BRANCH(LABEL, O, WHEN, RIGHT_REAL, RIGHT, RIGHT_PTR)            \
  LABEL : {                                                                        \
    const RValue& l = R[ip->a];                                                    \
    if (LUDORA_LIKELY(l.IsReal() && RIGHT_REAL)) {                                 \
      if (CompareDifference(O, l.RawReal() - (RIGHT)) == WHEN) JUMP(ip->j);        \
      NEXT;                                                                        \
    }                                                                              \
    const int t = bc::Compare(*F, ip, &l, RIGHT_PTR);                               \
    if (t < 0) goto fail;                                                          \
    if ((t == 1) == WHEN) JUMP(ip->j);                                             \
    NEXT;                                                                          \
  }
#define LUDORA_CMP_IMPL(N, O, ...)                                                               \
  LUDORA_CMP_BRANCH(L_J##N##_RR_T, O, true, R[ip->b].IsReal(), R[ip->b].RawReal(), &R[ip->b])    \
  LUDORA_CMP_BRANCH(L_J##N##_RK_T, O, true, true, ip->k, nullptr)                                 \
  LUDORA_CMP_BRANCH(L_J##N##_RR_F, O, false, R[ip->b].IsReal(), R[ip->b].RawReal(), &R[ip->b])   \
  LUDORA_CMP_BRANCH(L_J##N##_RK_F, O, false, true, ip->k, nullptr)                                \
  L_FOR##N##_K : {                                                                                \
    RValue& v = R[ip->a];                                                                         \
    if (LUDORA_LIKELY(v.IsReal())) {                                                              \
      const double d = v.RawReal() + ip->k;                                                       \
      v.PutReal(d);                                                                               \
      if (CompareDifference(O, d - ip->k2)) JUMP(ip->j);                                          \
      NEXT;                                                                                       \
    }                                                                                             \
    JUMP(ip->x);                                                                                  \
  }                                                                                               \
  L_FOR##N##_R : {                                                                                \
    RValue& v = R[ip->a];                                                                         \
    if (LUDORA_LIKELY(v.IsReal() && R[ip->b].IsReal())) {                                         \
      const double d = v.RawReal() + ip->k;                                                       \
      v.PutReal(d);                                                                               \
      if (CompareDifference(O, d - R[ip->b].RawReal())) JUMP(ip->j);                              \
      NEXT;                                                                                       \
    }                                                                                             \
    JUMP(ip->x);                                                                                  \
  }
  LUDORA_BC_CMPS(LUDORA_CMP_IMPL)
#undef LUDORA_CMP_IMPL
#undef LUDORA_CMP_BRANCH

#define LUDORA_ADDJ_BRANCH(LABEL, O, WHEN)                          \
  LABEL : {                                                         \
    const RValue& l = R[ip->b];                                     \
    if (LUDORA_LIKELY(l.IsReal())) {                                \
      const double d = l.RawReal() + ip->k2;                        \
      Put(R[ip->a], d);                                             \
      if (CompareDifference(O, d - ip[1].k) == WHEN) JUMP(ip[1].j); \
      ip += 2;                                                      \
      goto* kLabels[ip->op];                                        \
    }                                                               \
    CHECK(bc::Binary(*F, ip, ip->x, ip->a, &l, nullptr));            \
    NEXT;                                                           \
  }
#define LUDORA_ADDJ_IMPL(N, O, ...) LUDORA_ADDJ_BRANCH(L_ADDJ##N##_T, O, true) LUDORA_ADDJ_BRANCH(L_ADDJ##N##_F, O, false)
  LUDORA_BC_CMPS(LUDORA_ADDJ_IMPL)
#undef LUDORA_ADDJ_IMPL
#undef LUDORA_ADDJ_BRANCH

L_JMP:
  JUMP(ip->j);
L_JTRUE: {
  const RValue& v = R[ip->a];
  if (LUDORA_LIKELY(v.IsReal())) {
    if (IsTrue(v.RawReal())) JUMP(ip->j);
    NEXT;
  }
  const int t = bc::Truth(*F, ip);
  if (t < 0) goto fail;
  if (t == 1) JUMP(ip->j);
  NEXT;
}
L_JFALSE: {
  const RValue& v = R[ip->a];
  if (LUDORA_LIKELY(v.IsReal())) {
    if (!IsTrue(v.RawReal())) JUMP(ip->j);
    NEXT;
  }
  const int t = bc::Truth(*F, ip);
  if (t < 0) goto fail;
  if (t == 0) JUMP(ip->j);
  NEXT;
}
L_STEP:
  if (__builtin_expect(rt.step_budget >= 0, 0)) CHECK(bc::StepBudget(*F, ip));
  NEXT;
L_REPINIT:
  CHECK(bc::RepeatInit(*F, ip));
  NEXT;
L_REPLOOP: {
  RValue& v = R[ip->a];
  if (v.RawReal() > 0) {
    v.PutReal(v.RawReal() - 1);
    JUMP(ip->j);
  }
  NEXT;
}
L_JSAME:
  if (bc::SameValue(R[ip->a], R[ip->b])) JUMP(ip->j);
  NEXT;
L_CALLB: {
  const auto* fn = static_cast<const BuiltinFunction*>(ip->p);
  BuiltinCall call{F->game, F->self, F->other, ip->c, R + ip->b};
  RValue& out = R[ip->a];
  out.SetReal(0);
  fn->handler(call, out);
  NEXT;
}
L_CALLSL:
  // The argument is a local: read where it stands when it holds a real.
  call_args = R + ip->b;
  if (__builtin_expect(!call_args->IsReal(), 0)) {
    call_args = bc::LocalArgument(*F, ip);
    if (call_args == nullptr) goto fail;
  }
  goto call;
L_CALLS:
  call_args = R + ip->b;
call: {
  // The common call inline: a free frame with room, below the depth limit
  // and without a step budget (CallLimit), and the script exists; anything
  // else goes the long way.
  // A frame fitted for the script was fitted for code that exists.
  VmFrame* callee = nullptr;
  if (LUDORA_LIKELY(rt.call_top < call_limit)) {
    CallSlot& slot = *rt.call_slots[static_cast<size_t>(rt.call_top)];
    if (LUDORA_LIKELY(slot.fitted == ip->x)) {
      callee = EnterCallSlot(*F, ip, slot, call_args);
    } else {
      const unsigned script = static_cast<unsigned>(ip->x);
      if (script < rt.scripts.size() && rt.scripts[script] != nullptr) {
        bc::FitCallSlot(slot, *rt.scripts[script], static_cast<int>(script));
        callee = EnterCallSlot(*F, ip, slot, call_args);
      }
    }
  }
  if (callee == nullptr) {
    callee = bc::EnterScript(*F, ip, call_args);
    if (callee == nullptr) goto fail;
    call_limit = CallLimit(rt);
  }
  entered = callee;
}
enter:
  F = entered;
  R = F->regs;
  base = F->base;
  ip = base;
  goto* kLabels[ip->op];
L_CALLX:
  CHECK(bc::CallExtension(*F, ip));
  NEXT;
L_CALLSD: {
  bool failed = false;
  entered = bc::EnterScriptByNumber(*F, ip, failed);
  if (entered == nullptr) {
    if (failed) goto fail;
    NEXT;  // no such script: reported, the result is 0
  }
  call_limit = CallLimit(rt);
  goto enter;
}
L_WITH: {
  const int t = bc::WithBegin(*F, ip);
  if (t < 0) goto fail;
  if (t == 0) JUMP(ip->j);
  NEXT;
}
L_WITHNEXT:
  if (bc::WithNext(*F, ip)) JUMP(ip->j);
  NEXT;
L_WITHBREAK:
  if (bc::WithEnd(*F, ip->x)) JUMP(ip->j);
  NEXT;
L_GLOBALVAR:
  bc::DeclareGlobals(*F, ip);
  NEXT;
L_RETURN: {
  // A real returned to the caller inline; the rest (the frame the loop was
  // entered with, other values, a frame with arrays or run-time locals) the
  // general way.
  VmFrame* const caller = F->caller;
  if (LUDORA_LIKELY(caller != nullptr && !F->has_extras && R[ip->a].IsReal())) {
    const double d = R[ip->a].RawReal();
    ip = F->return_ip;
    bc::LeaveScript(*F);
    F = caller;
    R = F->regs;
    base = F->base;
    Put(R[ip->a], d);
    NEXT;
  }
  if (!bc::Return(*F, ip)) goto fail;
  goto leave;
}
L_EXIT:
  if (F->caller != nullptr) Put(bc::ResultOf(*F), 0);  // a script that ends without a value gives 0
leave: {
  VmFrame* caller = F->caller;
  if (caller == nullptr) return true;  // the frame the loop was entered with
  ip = F->return_ip;
  bc::LeaveScript(*F);
  F = caller;
  R = F->regs;
  base = F->base;
  NEXT;
}
L_FAIL:
  bc::Fail(*F, ip->pos, static_cast<msg::Id>(ip->x));
  goto fail;
fail:
  // The error unwinds every script this loop called, naming each, up to a
  // script called by number: that call reports the error, and its caller
  // goes on with the result 0.
  while (F != &entry) {
    rt.error.UnwindThrough(msg::Text(msg::kInScript), ScriptName(F->game, F->script));
    VmFrame* caller = F->caller;
    const BcIns* call = F->return_ip;
    bc::LeaveScript(*F);
    F = caller;
    if (call->op == BC_CALLSD) {
      bc::ReportCalledScriptError(*F);
      R = F->regs;
      base = F->base;
      ip = call;
      Put(R[ip->a], 0);
      NEXT;
    }
  }
  return false;
  } catch (const StringTooLong& e) {
    return Abort(*F, entry, static_cast<int>(ip - base), e.what());
  } catch (const std::bad_alloc&) {
    return Abort(*F, entry, static_cast<int>(ip - base), msg::Text(msg::kOutOfMemory).data());
  } catch (const std::length_error&) {
    return Abort(*F, entry, static_cast<int>(ip - base), msg::Text(msg::kOutOfMemory).data());
  } catch (...) {
    F->at = static_cast<int>(ip - base);
    Unwind(*F, entry);
    throw;
  }
#undef NEXT
#undef JUMP
#undef CHECK
}

}  // namespace ludora

namespace ludora {

void CallSlotDeleter::operator()(CallSlot* slot) const { delete slot; }

}  // namespace ludora
