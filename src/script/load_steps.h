// The language's steps of the runner's load sequence: action functions
// resolved after reading, the game's constants defined and scripts
// compiled. The wiring (src/app/) puts them into the sequence.
#pragma once

#include <string_view>

namespace ludora {

class GameContext;
class RValue;

// Resolves the function names of every action; unknown names are shown.
void ResolveActionsStep(GameContext& game);
// Defines the game's constants; false after showing the message.
bool DefineConstantsStep(GameContext& game);
// Compiles every script; false after the error handler reported it.
bool CompileScriptsStep(GameContext& game);

// Compiles `text` as an expression and evaluates it with a blank instance
// as self and other; false when either fails (the error is not reported).
bool EvaluateConstantExpression(GameContext& game, std::string_view text, RValue& out);

}  // namespace ludora
