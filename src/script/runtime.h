// Run-time state of the script language for one game: held by the game
// context. Each part of the language adds its own members here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/code.h"
#include "script/constants.h"
#include "script/errors.h"
#include "script/instance.h"
#include "script/value.h"
#include "script/variables.h"

namespace ludora {

class GameContext;
class ExtensionHost;
struct CallSlot;
struct CallSlotDeleter {
  void operator()(CallSlot* slot) const;
};

// What a script call changes in the runtime and its return restores, kept
// together so that one copy saves and restores it all.
struct ScriptCallState {
  // argument0..15 of the running script. A frame holds all sixteen and is
  // filled lazily: its mark is one past the last value that may be other
  // than 0 (those written since it was last cleared).
  struct ArgumentFrame {
    std::array<RValue, 16> values;
    int mark = 0;
  };
  // What the running code reads as its arguments: `count` values at
  // `values`, 0 past them. A script called by running bytecode reads those
  // it was passed straight from its caller's registers; the first write
  // gives it `frame`, its own (so the caller's values stay as they are).
  struct Arguments {
    const RValue* values;
    int count;
    ArgumentFrame* frame;
    static inline const RValue kUnpassed{};
    const RValue& Read(int k) const { return k < count ? values[k] : kUnpassed; }  // 0 when not passed
  };
  Arguments* arguments = nullptr;  // what the running code reads; each call points it at its own
  int call_top = 0;  // the frames of scripts called by running bytecode in use
  int with_depth = 0;
};

struct ScriptRuntime : ScriptCallState {
  // The pending error of game code (taken and cleared by whoever handles it).
  bool error_pending = false;
  PendingError error;

  // Variables: user names get ids when code is compiled.
  VariableNames variable_names;
  GlobalVariables globals;
  // Values of global built-ins that no subsystem serves yet (id * 64 + index).
  std::unordered_map<int, RValue> builtin_store;
  static Arguments AllOf(ArgumentFrame& frame) { return {frame.values.data(), 16, &frame}; }
  ArgumentFrame base_arguments;
  Arguments base_view = AllOf(base_arguments);
  ScriptRuntime() { arguments = &base_view; }
  ScriptRuntime(const ScriptRuntime&) = delete;
  ScriptRuntime& operator=(const ScriptRuntime&) = delete;

  // Nested runs of code objects (a run that calls a script through the call
  // stack does not count again: that is call_top).
  int run_depth = 0;
  // How deep code is nested: runs and script calls, to stop runaway recursion.
  int Depth() const { return run_depth + call_top; }

  const RValue& ReadArgument(int k) const { return arguments->Read(k); }
  // The sixteen values the running code reads, as a frame of its own.
  ArgumentFrame CopyOfArguments() const {
    ArgumentFrame copy;
    for (int k = 0; k < arguments->count; ++k) copy.values[static_cast<size_t>(k)] = arguments->values[k];
    copy.mark = 16;
    return copy;
  }
  void WriteArgument(int k, const RValue& v) {
    Arguments& args = *arguments;
    ArgumentFrame& frame = *args.frame;
    if (args.values != frame.values.data()) {
      // The passed values move into the frame; the rest of it reads 0.
      for (int i = 0; i < args.count; ++i) frame.values[static_cast<size_t>(i)] = args.values[i];
      for (int i = args.count; i < frame.mark; ++i) frame.values[static_cast<size_t>(i)].SetReal(0);
      frame.mark = args.count;
      args = AllOf(frame);
    }
    frame.values[static_cast<size_t>(k)] = v;
    if (k >= frame.mark) frame.mark = k + 1;
  }
  // The frames of scripts called by running bytecode, reused by depth.
  std::vector<std::unique_ptr<CallSlot, CallSlotDeleter>> call_slots;

  // Compiled scripts by script number (null for an empty slot).
  std::vector<std::unique_ptr<CCode>> scripts;
  // The game's own constants and those of its extension packages, searched
  // before the built-in ones (constants.h).
  ConstantTable constants;

  uintptr_t stack_floor = 0;  // lowest safe stack address of this thread, found on first use
  // Loop rounds and script calls left before runs fail; -1 for no limit
  // (tools and fuzzing bound the work of untrusted code with it).
  int64_t step_budget = -1;
  // Reusable buffers for the instance lists of `with`, one per nesting level.
  std::vector<std::vector<CInstance*>> with_buffers;
  // Where extension functions are called (script/extension_host.h); null:
  // none are available. Bound by the wiring.
  ExtensionHost* extensions = nullptr;
};

}  // namespace ludora
