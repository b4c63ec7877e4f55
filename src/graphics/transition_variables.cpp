// The number of steps of every room transition: at least one, so that a
// transition always shows its first and its last frame.
#include <algorithm>

#include "graphics/families.h"
#include "graphics/transitions.h"
#include "script/number.h"
#include "script/variables_builtin.h"

namespace ludora {
namespace {

bool GetTransitionSteps(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(TransitionsOf(game).steps);
  return true;
}
bool SetTransitionSteps(GameContext& game, CInstance*, int, const RValue& v) {
  TransitionsOf(game).steps = std::max(1, RoundToInt32(v.Real()));
  return true;
}

constexpr BuiltinVariableAccessor kVariables[] = {
    {"transition_steps", &GetTransitionSteps, &SetTransitionSteps},
};

}  // namespace

BuiltinVariableTable TransitionVariables() { return kVariables; }

}  // namespace ludora
