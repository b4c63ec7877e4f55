// Shared pieces of the bytecode executor: the frame of one code run and the
// slow paths the instruction loop calls (all out of line, so that the loop
// keeps its values in CPU registers).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "script/bytecode.h"
#include "script/code.h"
#include "script/runtime.h"
#include "script/variables.h"

#ifndef LUDORA_LIKELY
#define LUDORA_LIKELY(x) __builtin_expect(!!(x), 1)
#endif

namespace ludora {

class CInstance;
class GameContext;
struct ScriptRuntime;

// What a `with` keeps while its body runs.
struct WithState {
  CInstance* self = nullptr;
  CInstance* other = nullptr;
  int depth = -1;  // the snapshot buffer of a multi-instance with, -1 for one instance
  size_t next = 0;
};

// One run of a code object. A script that running bytecode calls gets a
// frame of the call stack (CallSlot) and runs in the same instruction loop
// as its caller, without recursion of the loop.
struct VmFrame {
  GameContext& game;
  ScriptRuntime& rt;
  CInstance* self;
  CInstance* other;
  const CCode* code;
  const BcProgram* prog;
  RValue* regs;
  RValue* result;
  WithState* withs;
  // Rows of the locals used as arrays: rows[local][row][col] ([0][0] is the register).
  std::unique_ptr<std::vector<std::vector<std::vector<RValue>>>> arrays;
  std::unique_ptr<CVariableList> extra_locals;  // locals named only at run time
  bool has_extras = false;  // arrays or extra_locals exist: one test when a call returns
  int at = 0;  // the instruction running when an exception left the loop
  const BcIns* base = nullptr;  // the instructions running (code or unbudgeted)
  // Of a called script's frame only:
  VmFrame* caller = nullptr;           // null for the frame the loop was entered with
  const BcIns* return_ip = nullptr;    // the caller's call instruction
  int script = -1;
  int with_depth = 0;                  // the `with` level at the call, restored on leaving
  ScriptRuntime::ArgumentFrame* caller_arguments = nullptr;
};

// A reusable frame of the call stack: its registers and `with` states keep
// their storage from call to call (stale values in them are released when
// overwritten; `var` locals are reset to Unset on entry).
struct CallSlot {
  CallSlot(GameContext& game, ScriptRuntime& rt)
      : frame{game, rt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr} {}
  VmFrame frame;
  ScriptRuntime::ArgumentFrame arguments;
  std::unique_ptr<RValue[]> regs;
  int reg_capacity = 0;
  std::unique_ptr<WithState[]> withs;
  int with_capacity = 0;
  // The script number the frame is ready for (storage, program, script and
  // the unbudgeted instructions), -1 for none: a call of the same script
  // needs none of that again. Compiling the scripts anew forgets it.
  int fitted = -1;
  int locals = 0;  // `var` locals of the fitted code
};

// Readies `slot` for `code`, script number `script` (storage grown as needed).
[[gnu::noinline]] void FitCallSlot(CallSlot& slot, const CCode& code, int script);

// Runs the program of the frame, and every script it calls; false after an
// error.
bool RunBytecode(VmFrame& f);

// Resets the values n .. mark-1 of `args` to 0 (those a former call passed or wrote).
[[gnu::cold, gnu::noinline]] void ClearArgumentsFrom(ScriptRuntime::ArgumentFrame& args, int n);

// Enters `slot` (the next free one, fitted for the called code) for the
// call instruction `ins` of frame `f`: the arguments are taken from the
// caller's registers at `from` (the rest of the frame reads 0; a string moves
// out of its temporary, a real is copied, so that a local passed where it
// stands keeps its value) and `var` locals are
// Unset. The result register is written when the script ends: its value, or
// 0 when it ends without one (an error abandons the caller as well).
[[gnu::always_inline]] inline VmFrame* EnterCallSlot(VmFrame& f, const BcIns* ins, CallSlot& slot,
                                                     const RValue* from) {
  // The bookkeeping first and the copies last: only the slot stays live
  // across the copying loops.
  ScriptRuntime& rt = f.rt;
  VmFrame& c = slot.frame;
  ScriptRuntime::ArgumentFrame& args = slot.arguments;
  ++rt.call_top;
  ++rt.run_depth;
  rt.error_pending = false;  // as every run starts
  c.caller_arguments = rt.arguments;
  rt.arguments = &args;
  c.with_depth = rt.with_depth;
  c.self = f.self;
  c.other = f.other;
  c.result = &f.regs[ins->a];
  c.caller = &f;
  c.return_ip = ins;
  const int n = ins->c;  // at most 16 arguments: the compiler allows no more
  if (__builtin_expect(args.mark > n, 0)) ClearArgumentsFrom(args, n);
  args.mark = n;
  // Reals are copied; a string moves, so that its count stays as it is.
  RValue* to = args.values.data();
  for (const RValue* const end = from + n; from != end; ++from, ++to) {
    if (LUDORA_LIKELY(from->IsReal() && !to->IsString())) to->PutReal(from->RawReal());
    else if (from->IsReal()) to->SetReal(from->RawReal());
    else *to = std::move(*const_cast<RValue*>(from));
  }
  RValue* const regs = c.regs;
  for (int i = 0, locals = slot.locals; i < locals; ++i) regs[i].SetUnset();
  return &c;
}

namespace bc {

// Reports at `position` of the running code; always false.
[[gnu::cold]] bool Fail(VmFrame& f, int position, std::string_view message);

// The value of operand register `reg` of instruction `ins`: a never-written
// local reads as 0 when the game asks for it, otherwise it is an error
// (null).
[[gnu::cold]] const RValue* Resolve(VmFrame& f, const BcIns* ins, int reg);

[[gnu::cold]] bool Binary(VmFrame& f, const BcIns* ins, int op, int a, const RValue* l, const RValue* r);
// A comparison feeding a branch: 1 true, 0 false, -1 error.
[[gnu::cold]] int Compare(VmFrame& f, const BcIns* ins, const RValue* l, const RValue* r);
[[gnu::cold]] bool Unary(VmFrame& f, const BcIns* ins, int op);
[[gnu::cold]] bool Move(VmFrame& f, const BcIns* ins);
[[gnu::cold]] int Truth(VmFrame& f, const BcIns* ins);  // 1, 0 or -1 after an error
[[gnu::cold]] bool Index(VmFrame& f, const BcIns* ins);
[[gnu::cold]] bool SpecifierOfRegister(VmFrame& f, const BcIns* ins);
[[gnu::cold]] bool StepBudget(VmFrame& f, const BcIns* ins);
[[gnu::cold]] bool RepeatInit(VmFrame& f, const BcIns* ins);

bool GetArray(VmFrame& f, const BcIns* ins);  // GETA1 / GETA2
bool SetArray(VmFrame& f, const BcIns* ins);  // SETA1 / SETA2 / SETA1K
bool GetVar(VmFrame& f, const BcIns* ins);
bool SetVar(VmFrame& f, const BcIns* ins);
bool GetField(VmFrame& f, const BcIns* ins);
bool SetField(VmFrame& f, const BcIns* ins);
bool VarGet(VmFrame& f, const BcIns* ins);
bool VarSet(VmFrame& f, const BcIns* ins);

bool CallBuiltin(VmFrame& f, const BcIns* ins);
// The frame of the script instruction `ins` calls, entered (arguments
// passed, result register 0), or null after an error.
VmFrame* EnterScript(VmFrame& f, const BcIns* ins, const RValue* from);
// The argument of a CALLSL whose local is not a real: its value copied to
// the spare temporary (a never-written local reads as 0 or fails), or null
// after an error.
[[gnu::cold]] const RValue* LocalArgument(VmFrame& f, const BcIns* ins);
// Leaves the frame of a called script (the caller continues).
[[gnu::cold]] void ReleaseFrameExtras(VmFrame& f);
inline void LeaveScript(VmFrame& f) {
  ScriptRuntime& rt = f.rt;
  rt.with_depth = f.with_depth;  // an exit or error inside `with` leaves it
  rt.arguments = f.caller_arguments;
  --rt.run_depth;
  --rt.call_top;
  if (f.has_extras) ReleaseFrameExtras(f);
}
bool CallExtension(VmFrame& f, const BcIns* ins);

int WithBegin(VmFrame& f, const BcIns* ins);  // 1 entered, 0 nothing to visit, -1 error
bool WithNext(VmFrame& f, const BcIns* ins);  // true: the next instance is self
bool WithEnd(VmFrame& f, int state);          // restores; true for a multi-instance with
bool SameValue(const RValue& a, const RValue& b);
void DeclareGlobals(VmFrame& f, const BcIns* ins);
bool Return(VmFrame& f, const BcIns* ins);

}  // namespace bc
}  // namespace ludora
