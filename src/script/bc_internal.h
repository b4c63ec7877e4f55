// Shared pieces of the bytecode executor: the frame of one code run and the
// slow paths the instruction loop calls (all out of line, so that the loop
// keeps its values in CPU registers).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "script/bytecode.h"
#include "script/code.h"
#include "script/messages.h"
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
  RValue* result;  // of the frame the loop was entered with (a called script writes its caller's register)
  WithState* withs;
  ScriptRuntime::Arguments* args;  // what argument0..15 read while this frame runs (the runtime's arguments)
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
  ScriptCallState caller_state{};      // restored on leaving (an exit inside `with` leaves it too)
};

// A reusable frame of the call stack: its registers and `with` states keep
// their storage from call to call (stale values in them are released when
// overwritten; `var` locals are reset to Unset on entry).
struct CallSlot {
  CallSlot(GameContext& game, ScriptRuntime& rt)
      : frame{game, rt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &view, nullptr, nullptr} {}
  VmFrame frame;
  ScriptRuntime::ArgumentFrame arguments;
  ScriptRuntime::Arguments view{nullptr, 0, &arguments};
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

// Runs the program of the frame, and every script it calls; false after an
// error.
bool RunBytecode(VmFrame& f);

// Enters `slot` (the next free one, fitted for the called code) for the
// call instruction `ins` of frame `f`: the script reads its arguments from
// the caller's registers at `from` (the rest read 0) and `var` locals are
// Unset. The result register is written when the script ends: its value, or
// 0 when it ends without one (an error abandons the caller as well).
[[gnu::always_inline]] inline VmFrame* EnterCallSlot(VmFrame& f, const BcIns* ins, CallSlot& slot,
                                                     const RValue* from) {
  ScriptRuntime& rt = f.rt;
  VmFrame& c = slot.frame;
  c.caller_state = rt;
  ++rt.call_top;
  rt.error_pending = false;  // as every run starts
  slot.view.values = from;
  slot.view.count = ins->c;  // at most 16: the compiler allows no more
  rt.arguments = &slot.view;
  c.self = f.self;
  c.other = f.other;
  c.caller = &f;
  c.return_ip = ins;
  RValue* const regs = c.regs;
  for (int i = 0, locals = slot.locals; i < locals; ++i) regs[i].SetUnset();
  return &c;
}

namespace bc {

// Readies `slot` for `code`, script number `script` (storage grown as needed).
[[gnu::noinline]] void FitCallSlot(CallSlot& slot, const CCode& code, int script);

// Reports the catalogue's message (with its tail, for a text that takes
// one) at `position` of the running code; always false.
[[gnu::cold]] bool Fail(VmFrame& f, int position, msg::Id message);
[[gnu::cold]] bool Fail(VmFrame& f, int position, msg::Id message, std::string_view tail);

// The array index in register `reg` for instruction `ins`, checked (a
// number, 0 to 31999); false after the error.
bool ArrayIndex(VmFrame& f, const BcIns* ins, int reg, int64_t& out);

// The specifier of a variable node when it is known when compiling (a
// constant instance or none given); false when it is computed.
bool ConstSpec(const RToken& n, int& target);
inline bool SelfOrOther(int t) { return t == kSelf || t == kNotGiven || t == kOther; }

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
// The frame of the script a CALLSD numbers in register b, entered with the
// arguments after the number. Null when there is none: `failed` is then
// set after an error (too deep, the step budget), and clear when no script
// has the number, which is reported as the function's error (result 0).
VmFrame* EnterScriptByNumber(VmFrame& f, const BcIns* ins, bool& failed);
// The pending error of a script called by number, reported as the call's
// run-time error; `f` is the caller, which goes on.
[[gnu::cold]] void ReportCalledScriptError(VmFrame& f);
// The argument of a CALLSL whose local is not a real: its value copied to
// the spare temporary (a never-written local reads as 0 or fails; the
// script must not see Unset), or null after an error.
[[gnu::cold]] const RValue* LocalArgument(VmFrame& f, const BcIns* ins);
// Leaves the frame of a called script (the caller continues).
[[gnu::cold]] void ReleaseFrameExtras(VmFrame& f);
// Where the value of frame `f` goes: the caller's register for a called script.
inline RValue& ResultOf(VmFrame& f) { return f.caller != nullptr ? f.caller->regs[f.return_ip->a] : *f.result; }
inline void LeaveScript(VmFrame& f) {
  ScriptRuntime& rt = f.rt;
  static_cast<ScriptCallState&>(rt) = f.caller_state;
  if (f.has_extras) ReleaseFrameExtras(f);
}
bool CallExtension(VmFrame& f, const BcIns* ins);

int WithBegin(VmFrame& f, const BcIns* ins);  // 1 entered, 0 nothing to visit, -1 error
bool WithNext(VmFrame& f, const BcIns* ins);  // true: the next instance is self
bool WithEnd(VmFrame& f, int state);          // restores; true for a multi-instance with
bool SameValue(const RValue& a, const RValue& b);
void DeclareGlobals(VmFrame& f, const BcIns* ins);
[[gnu::cold]] bool Return(VmFrame& f, const BcIns* ins);  // any value but a real, or the entry frame's

}  // namespace bc
}  // namespace ludora
