// Plugs the script language into the runner's load sequence: action
// functions resolved after reading, the game's constants defined, scripts
// compiled, and the random generator seeded.
#pragma once

#include <string_view>

namespace ludora {

class GameContext;

void InstallScriptHooks(GameContext& game);

// Compiles `text` as an expression and evaluates it with a blank instance
// as self and other; false when either fails (the error is not reported).
class RValue;
bool EvaluateConstantExpression(GameContext& game, std::string_view text, RValue& out);

}  // namespace ludora
