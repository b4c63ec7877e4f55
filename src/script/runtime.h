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
#include "script/instance.h"
#include "script/value.h"
#include "script/variables.h"

namespace ludora {

class GameContext;

// The event being performed, for the context lines of run-time errors.
struct EventContext {
  int object_index = -1;  // the time line's index for a time-line moment
  int event_type = 0;     // kTimeLineEvent for a time-line moment
  int event_number = 0;   // the step of a time-line moment
  int action_index = 0;   // 0-based
};
inline constexpr int kTimeLineEvent = 100000;
inline constexpr int kNoEvent = -1;  // code run outside every event (ludora --exec)

// The error window. Returns true when the player chose Ignore.
class ErrorWindow {
 public:
  virtual ~ErrorWindow() = default;
  virtual bool Show(const std::string& all_errors, bool fatal) = 0;
};

// Room requests: -1 carry on, a room index, or one of these.
inline constexpr int kRoomRequestNone = -1;
inline constexpr int kRoomRequestEndAfterError = -400;

struct ScriptRuntime {
  // The pending error of game code (reported and cleared by whoever handles it).
  bool error_pending = false;
  std::string error_message;

  // The error handler's state (error_occurred and error_last of the game).
  bool error_occurred = false;
  bool fatal_error_occurred = false;  // the game ends (or ended) through a fatal error
  std::string error_last;
  bool first_log_write = true;
  bool game_ending = false;
  std::string error_window_text;          // every error shown so far
  ErrorWindow* error_window = nullptr;    // null when headless: stderr
  bool headless_choice_ignore = false;    // the headless "choice"; Abort is the default button
  int room_request = kRoomRequestNone;
  EventContext event;
  // Supplied by the subsystems that own them; null until they are bound.
  std::string (*event_name)(const GameContext&, int type, int number) = nullptr;
  void (*clear_input)(GameContext&) = nullptr;

  // Variables: user names get ids when code is compiled.
  VariableNames variable_names;
  GlobalVariables globals;
  // Values of global built-ins that no subsystem serves yet (id * 64 + index).
  std::unordered_map<int, RValue> builtin_store;
  // argument0..15 of the running script: a call points this at its own
  // frame and restores it on return (so the runtime is never copied).
  std::array<RValue, 16> base_arguments;
  RValue* arguments = base_arguments.data();

  // Compiled scripts by script number (null for an empty slot).
  std::vector<std::unique_ptr<CCode>> scripts;
  // Calls extension function n (function index 500000 + n); bound by the
  // extension layer.
  bool (*call_extension)(GameContext&, int index, CInstance* self, CInstance* other, int argc,
                         const RValue* args, RValue& result) = nullptr;

  // Owned by the values/registry layer (constants.h, library/random.h):
  // the game's own constants and those of its extension packages, searched
  // before the built-in ones; and the one random generator state shared by
  // every random decision of the game.
  ConstantTable constants;
  uint32_t random_seed = 0;

  InstanceWorld* world = nullptr;
  std::unique_ptr<InstanceWorld> owned_world;  // when no room world is bound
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
