// Running code objects and calling scripts.
#include "script/exec.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <new>
#include <stdexcept>

#include "base/resource_table.h"
#include "script/bc_internal.h"
#include "script/builtin.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/host.h"
#include "script/messages.h"
#include "script/runtime.h"
#include "shell/context.h"

// Where the main thread's stack starts (the C library's own record).
extern "C" void* __libc_stack_end;

namespace ludora {
namespace {

// Room kept free on the host stack for built-ins and the error path.
constexpr uintptr_t kStackReserve = 512 * 1024;

// Room left for the program's arguments and environment, which sit above
// the main thread's stack start within the same limit.
constexpr uintptr_t kArgumentsReserve = 256 * 1024;

// The main thread's stack reaches down from where it started by the stack
// limit; asking the threads library instead reads the whole memory map of
// the process, a cost every start-up paid. Other threads (and an unlimited
// stack) ask it.
uintptr_t StackFloor() {
  rlimit limit{};
  if (getpid() == static_cast<pid_t>(syscall(SYS_gettid)) && getrlimit(RLIMIT_STACK, &limit) == 0 &&
      limit.rlim_cur != RLIM_INFINITY && __libc_stack_end != nullptr) {
    const auto top = reinterpret_cast<uintptr_t>(__libc_stack_end);
    const auto need = uintptr_t(limit.rlim_cur);
    if (top > need) return top - need + kArgumentsReserve + kStackReserve;
  }
  pthread_attr_t attr;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  return reinterpret_cast<uintptr_t>(low) + kStackReserve;
}

// True when another nested run could overflow the host stack.
bool StackNearlyFull(ScriptRuntime& rt) {
  // Looked up once for the thread that gets here first and then kept in the runtime, so later
  // checks compare against that thread's stack.
  if (rt.stack_floor == 0) rt.stack_floor = StackFloor();
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here < rt.stack_floor;
}

bool Report(ScriptRuntime& rt, const CCode& code, int position, msg::Id message) {
  ReportCodeError(rt, code, position, msg::Text(message));
  return false;
}

// Registers of one run: small frames live on the host stack.
class RegisterFile {
 public:
  RegisterFile(int count, int locals) : count_(count) {
    if (count <= kInline) {
      regs_ = std::launder(reinterpret_cast<RValue*>(inline_));
    } else {
      heap_ = std::make_unique<RValue[]>(static_cast<size_t>(count));
      regs_ = heap_.get();
      // make_unique has already constructed these values. They are destroyed again so that the
      // placement new below can fill inline and heap storage alike.
      for (int i = 0; i < count; ++i) regs_[i].~RValue();
    }
    // Locals start with the unset marker and the remaining registers with a default RValue. locals
    // must not exceed count, since both loops index the same array.
    for (int i = 0; i < locals; ++i) new (&regs_[i]) RValue(RValue::MakeUnset());
    for (int i = locals; i < count; ++i) new (&regs_[i]) RValue();
  }
  ~RegisterFile() {
    // Heap registers are left alone here, because heap_ destroys its own elements and a second
    // destructor call would be undefined.
    if (count_ <= kInline)
      for (int i = 0; i < count_; ++i) regs_[i].~RValue();
  }
  RValue* Regs() { return regs_; }

 private:
  static constexpr int kInline = 24;
  int count_;
  RValue* regs_ = nullptr;
  std::unique_ptr<RValue[]> heap_;
  alignas(RValue) unsigned char inline_[sizeof(RValue) * kInline];
};

bool ExecuteBytecode(GameContext& game, const CCode& code, CInstance* self, CInstance* other, RValue& result) {
  const BcProgram& prog = *code.program;
  RegisterFile regs(prog.registers, prog.locals);
  WithState inline_withs[4];
  std::unique_ptr<WithState[]> heap_withs;
  WithState* withs = inline_withs;
  if (prog.with_states > 4) {
    heap_withs = std::make_unique<WithState[]>(static_cast<size_t>(prog.with_states));
    withs = heap_withs.get();
  }
  // The frame holds pointers into this function's locals and must not outlive the RunBytecode
  // call. It also takes the current argument view, so CallScript has to install its own before the
  // run starts.
  VmFrame f{game, *game.script, self, other, &code, &prog, regs.Regs(), &result, withs, game.script->arguments, nullptr, nullptr};
  return RunBytecode(f);
}

}  // namespace

bool RunCode(GameContext& game, const CCode& code, CInstance* self, CInstance* other, RValue& result) {
  ScriptRuntime& rt = *game.script;
  ClearErrorFlag(rt);
  if (!code.compiled) return Report(rt, code, 0, msg::kExecutingUncompiledCode);
  if (code.kind == kCodeConstant) {
    result = code.value;
    return true;
  }
  if (self == nullptr || other == nullptr) return Report(rt, code, 0, msg::kExecutingForNoInstance);
  if (rt.Depth() >= kMaxRunDepth || StackNearlyFull(rt)) return Report(rt, code, 1, msg::kRecursionTooDeep);

  const RToken& root = *code.root;
  ScriptHost* const outer_host = rt.run_depth == 0 ? game.host : nullptr;
  if (outer_host != nullptr) outer_host->CodeBegins(self, other);
  ++rt.run_depth;
  const int with_depth = rt.with_depth;
  const int statement = root.position;
  bool ok;
  // The instruction loop reports running out of memory at the statement
  // that asked; what is left is setting up the run.
  try {
    ok = ExecuteBytecode(game, code, self, other, result);
    rt.with_depth = with_depth;  // an exit or error inside `with` leaves it
  } catch (const StringTooLong&) {
    rt.with_depth = with_depth;
    ok = Report(rt, code, statement, msg::kStringResultTooLong);
  } catch (const std::bad_alloc&) {
    rt.with_depth = with_depth;
    ok = Report(rt, code, statement, msg::kOutOfMemory);
  } catch (const std::length_error&) {
    rt.with_depth = with_depth;
    ok = Report(rt, code, statement, msg::kOutOfMemory);
  }
  --rt.run_depth;
  if (outer_host != nullptr) outer_host->CodeEnds();
  return ok;
}

bool RunCodeValue(GameContext& game, const CCode& code, CInstance* self, CInstance* other, RValue& result) {
  if (RunCode(game, code, self, other, result)) return true;
  result = RValue(std::string_view("ERROR"));
  game.script->error_pending = false;  // the failure is consumed here
  return false;
}

bool RunCodeReporting(GameContext& game, const CCode& code, CInstance* self, CInstance* other,
                      RValue& result) {
  if (RunCode(game, code, self, other, result)) return true;
  // Taken as a finished string before reporting, which also clears the flag. The report is
  // non-fatal, but HandleError may still end the game; the caller gets false either way.
  const std::string message = TakeError(*game.script);
  ReportRuntimeError(game, message, false);
  return false;
}

bool RunCodeWithArguments(GameContext& game, const CCode& code, RValue* args, int argc, CInstance* self,
                          CInstance* other, RValue& result) {
  ScriptRuntime& rt = *game.script;
  ScriptRuntime::ArgumentFrame frame;
  for (int i = 0; i < argc && i < kMaxArguments; ++i) frame.values[static_cast<size_t>(i)] = std::move(args[i]);
  frame.mark = kMaxArguments;
  ScriptRuntime::Arguments view = ScriptRuntime::AllOf(frame);
  ScriptRuntime::Arguments* const saved = rt.arguments;
  rt.arguments = &view;
  result.SetReal(0);
  const bool ok = RunCode(game, code, self, other, result);
  rt.arguments = saved;
  return ok;
}

bool CallScript(GameContext& game, int script, RValue* args, int argc, RValue& result, CInstance* self,
                CInstance* other) {
  ScriptRuntime& rt = *game.script;
  if (!ScriptExists(game, script) || script >= static_cast<int>(rt.scripts.size()) || !rt.scripts[script])
    return false;
  const bool ok = RunCodeWithArguments(game, *rt.scripts[script], args, argc, self, other, result);
  if (!ok) rt.error.UnwindThrough(msg::Text(msg::kInScript), ScriptName(game, script));
  return ok;
}

std::string ScriptName(const GameContext& game, int script) { return ResourceName(game.res.scripts, script); }

bool ScriptExists(const GameContext& game, int script) { return game.res.scripts.Exists(script); }

bool CompileScripts(GameContext& game) {
  ScriptRuntime& rt = *game.script;
  const int count = game.res.scripts.Count();
  rt.scripts.clear();
  // Every slot starts as null, and empty resource slots stay so. With script 1 missing, script 2
  // still sits at index 2, matching the numbers used in calls.
  rt.scripts.resize(count);
  for (auto& slot : rt.call_slots) slot->fitted = -1;  // their code is gone
  for (int i = 0; i < count; ++i) {
    if (!game.res.scripts.Exists(i)) continue;
    auto code = std::make_unique<CCode>(game.res.scripts.Get(i)->code, false);
    if (!CompileCode(game, *code)) {
      // Goes straight to HandleError, so no event header is added. Scripts compiled before the
      // failing one stay in place, while it and those after it remain null.
      HandleError(game, "COMPILATION ERROR in Script: " + game.res.scripts.names[i] + "\r" + TakeError(rt), true);
      return false;
    }
    rt.scripts[i] = std::move(code);
  }
  return true;
}

}  // namespace ludora
