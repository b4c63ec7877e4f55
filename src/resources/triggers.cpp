/*
 * Looks up triggers and compiles their conditions into a run-time list that shares its indices
 * with the trigger table. Look-ups in the table go through GetTrigger, which turns an index out of
 * range and an empty slot into null. CompileAllTriggers starts the list afresh and fills it
 * through CompileTrigger; TriggerCondition then reads from it.
 */
#include "resources/triggers.h"

#include <memory>

#include "resources/resources_state.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {

int TriggerCount(const GameContext& game) { return static_cast<int>(game.res.triggers.size()); }

bool TriggerExists(const GameContext& game, int index) { return GetTrigger(game, index) != nullptr; }

const CTrigger* GetTrigger(const GameContext& game, int index) {
  if (index < 0 || index >= TriggerCount(game)) return nullptr;
  const auto& slot = game.res.triggers[static_cast<size_t>(index)];
  return slot ? &*slot : nullptr;
}

std::string TriggerName(const GameContext& game, int index) {
  const CTrigger* trigger = GetTrigger(game, index);
  return trigger ? trigger->name : std::string(kDeletedTriggerName);
}

int FindTriggerByConstant(const GameContext& game, std::string_view name) {
  for (int i = 0; i < TriggerCount(game); ++i) {
    const CTrigger* trigger = GetTrigger(game, i);
    if (trigger != nullptr && trigger->constant_name == name) return i;
  }
  return -1;
}

bool CompileTrigger(GameContext& game, int index) {
  const CTrigger* trigger = GetTrigger(game, index);
  if (trigger == nullptr) return false;
  auto code = std::make_unique<CCode>(trigger->condition, true);
  // A failure returns before the list is touched, so a condition compiled earlier stays in place.
  if (!CompileCode(game, *code)) return false;
  auto& conditions = game.resources->trigger_conditions;
  if (conditions.size() <= static_cast<size_t>(index)) conditions.resize(static_cast<size_t>(index) + 1);
  conditions[static_cast<size_t>(index)] = std::move(code);
  return true;
}

bool CompileAllTriggers(GameContext& game) {
  auto& conditions = game.resources->trigger_conditions;
  conditions.clear();
  // The new entries are null and stay so for empty slots and for triggers after a failed one.
  conditions.resize(static_cast<size_t>(TriggerCount(game)));
  for (int i = 0; i < TriggerCount(game); ++i) {
    if (!TriggerExists(game, i)) continue;
    if (!CompileTrigger(game, i)) {
      HandleError(game, "COMPILATION ERROR in condition of trigger " + TriggerName(game, i) + "\r" + TakeError(*game.script),
                  true);
      return false;
    }
  }
  return true;
}

const CCode* TriggerCondition(GameContext& game, int index) {
  const auto& conditions = game.resources->trigger_conditions;
  // The bound is the compiled list, not the trigger table, because the list can be shorter until
  // the triggers are compiled.
  if (index < 0 || static_cast<size_t>(index) >= conditions.size()) return nullptr;
  return conditions[static_cast<size_t>(index)].get();
}

}  // namespace ludora
