// Triggers: named conditions that the step loop evaluates at the beginning,
// middle or end of a step, firing the trigger event when they hold. The
// table holds only triggers (the name is inside each); their conditions are
// compiled once after loading and kept with the resources' run-time state.
#pragma once

#include <string>
#include <string_view>

#include "gamefile/resource_records.h"

namespace ludora {

class GameContext;
class CCode;

inline constexpr std::string_view kDeletedTriggerName = "<Deleted>";

int TriggerCount(const GameContext& game);
bool TriggerExists(const GameContext& game, int index);
const CTrigger* GetTrigger(const GameContext& game, int index);
// The trigger's name, or "<Deleted>" for an index that is no trigger.
std::string TriggerName(const GameContext& game, int index);
// The lowest trigger whose constant name is exactly `name`, -1 if none.
int FindTriggerByConstant(const GameContext& game, std::string_view name);

// Compiles one trigger's condition as an expression; false with the
// compiler's error pending.
bool CompileTrigger(GameContext& game, int index);
// Compiles every trigger in index order; the first failure is reported as a
// fatal error and gives false.
bool CompileAllTriggers(GameContext& game);
// The compiled condition, or null before compiling or for no trigger.
const CCode* TriggerCondition(GameContext& game, int index);

}  // namespace ludora
