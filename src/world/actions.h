// Actions as they run: the stored action records (gamefile/world_records.h)
// prepared once after loading, their code and argument expressions
// compiled, constant arguments folded. Object events and time-line moments
// are both lists of prepared actions, held by shared pointer so that a list
// that is running stays alive until it finishes, even when game code clears
// or replaces the event meanwhile.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "gamefile/world_records.h"
#include "script/code.h"
#include "script/value.h"

namespace ludora {

class GameContext;

inline constexpr int kEventTypes = kEventTypeCount;  // 0 create .. 11 trigger

enum ActionKind : int {
  kActionNormal = 0,
  kActionBeginBlock = 1,
  kActionEndBlock = 2,
  kActionElse = 3,
  kActionExit = 4,
  kActionRepeat = 5,
  kActionSetVariable = 6,
  kActionCode = 7,
};

enum ActionExecution : int { kExecuteNothing = 0, kExecuteFunction = 1, kExecuteCode = 2 };

struct CompiledAction {
  int kind = kActionNormal;
  bool may_be_relative = false;
  bool is_question = false;
  bool has_apply_to = false;
  int execution_type = kExecuteNothing;
  int function_index = -1;  // -1: unresolved, the action does nothing
  std::unique_ptr<CCode> code;
  int argument_count = 0;
  std::array<RValue, kMaxActionArguments> values;                   // constant arguments
  std::array<std::unique_ptr<CCode>, kMaxActionArguments> arguments;  // null for constants
  int apply_to = -1;  // -1 self, -2 other, >= 0 an object
  bool relative = false;
  bool is_not = false;
};

struct ActionList {
  std::vector<CompiledAction> actions;
  // The list is one code action applied to self, which the runner runs
  // without its control structure (most events of most games are).
  bool one_code_action = false;
  int Count() const { return static_cast<int>(actions.size()); }
};
using ActionListPtr = std::shared_ptr<const ActionList>;

// Prepares `actions` (set-variable and code actions become code, arguments
// are compiled and folded). A compilation error is reported as fatal and
// gives false. Used for object events and time-line moments alike.
bool CompileActions(GameContext& game, const std::vector<CAction>& actions, ActionListPtr& out);

// The compiled events of every object: events[object][type][number]. An
// object has an event when its list holds at least one action.
class ObjectEvents {
 public:
  // The event's actions, or null when the object does not have it. Any
  // type, number or object is allowed: out of range is "not there".
  const ActionListPtr* Find(int object, int type, int number) const;
  void Set(int object, int type, int number, ActionListPtr actions);
  void Clear() {
    events_.clear();
    ++version_;
  }
  // Changes whenever an event is set or cleared.
  uint64_t Version() const { return version_; }
  int ObjectCount() const { return static_cast<int>(events_.size()); }
  // Calls f(type, number) for every event the object has.
  template <class F>
  void ForEachEvent(int object, F&& f) const {
    if (object < 0 || object >= ObjectCount()) return;
    for (int type = 0; type < kEventTypes; ++type)
      for (const auto& [number, list] : events_[object][type])
        if (list && !list->actions.empty()) f(type, number);
  }

 private:
  // Sparse by number: keyboard and collision numbers are large and few.
  std::vector<std::array<std::map<int, ActionListPtr>, kEventTypes>> events_;
  uint64_t version_ = 0;
};

// The load step "Compiling object actions": every event of every object.
bool CompileObjectActionsStep(GameContext& game);

}  // namespace ludora
