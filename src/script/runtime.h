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
struct CallSlot;
struct CallSlotDeleter {
  void operator()(CallSlot* slot) const;
};

struct ScriptRuntime {
  // The pending error of game code (taken and cleared by whoever handles it).
  bool error_pending = false;
  PendingError error;

  // Variables: user names get ids when code is compiled.
  VariableNames variable_names;
  GlobalVariables globals;
  // Values of global built-ins that no subsystem serves yet (id * 64 + index).
  std::unordered_map<int, RValue> builtin_store;
  // argument0..15 of the running script: a call points this at its own
  // frame and restores it on return (so the runtime is never copied). A
  // frame is filled lazily: its mark is one past the last value that may be
  // other than 0 (those passed and those written since), and the next call
  // that reuses the frame resets only the values below the mark.
  struct ArgumentFrame {
    std::array<RValue, 16> values;
    int mark = 0;
  };
  ArgumentFrame base_arguments;
  ArgumentFrame* arguments = &base_arguments;
  void WriteArgument(int k, const RValue& v) {
    arguments->values[static_cast<size_t>(k)] = v;
    if (k >= arguments->mark) arguments->mark = k + 1;
  }
  // The frames of scripts called by running bytecode, reused by depth.
  std::vector<std::unique_ptr<CallSlot, CallSlotDeleter>> call_slots;
  int call_top = 0;

  // Compiled scripts by script number (null for an empty slot).
  std::vector<std::unique_ptr<CCode>> scripts;
  // The game's own constants and those of its extension packages, searched
  // before the built-in ones (constants.h).
  ConstantTable constants;

  int run_depth = 0;  // nested code runs, to stop runaway recursion
  uintptr_t stack_floor = 0;  // lowest safe stack address of this thread, found on first use
  // Loop rounds and script calls left before runs fail; -1 for no limit
  // (tools and fuzzing bound the work of untrusted code with it).
  int64_t step_budget = -1;
  // Reusable buffers for the instance lists of `with`, one per nesting level.
  std::vector<std::vector<CInstance*>> with_buffers;
  int with_depth = 0;
};

}  // namespace ludora
