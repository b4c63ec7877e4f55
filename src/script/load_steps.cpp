/*
 * Adapts script loading work to steps that report through shell messages or a success flag.
 * Constants take the longest path: the definer is handed a callback that compiles expression text
 * into a temporary code object and runs it.
 */
#include "script/load_steps.h"

#include <string>

#include "script/code.h"
#include "script/compiler.h"
#include "script/constants.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/functions.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "shell/shell_runtime.h"

namespace ludora {

bool EvaluateConstantExpression(GameContext& game, std::string_view text, RValue& out) {
  CCode code(text, true);
  if (!CompileCode(game, code)) {
    // Takes the pending error off the runtime, so a failed expression leaves none behind for later
    // code to find.
    TakeError(*game.script);
    return false;
  }
  CInstance blank(0, -1);
  if (!RunCode(game, code, &blank, &blank, out)) {
    TakeError(*game.script);
    return false;
  }
  return true;
}

void ResolveActionsStep(GameContext& game) {
  ResolveActionFunctions(game, [&game](const std::string& message) { ShowShellMessage(game, message); });
}

bool DefineConstantsStep(GameContext& game) {
  std::string message;
  auto evaluate = [&game](std::string_view text, RValue& out) {
    return EvaluateConstantExpression(game, text, out);
  };
  if (DefineGameConstants(game, evaluate, &message)) return true;
  ShowShellMessage(game, message);
  return false;
}

bool CompileScriptsStep(GameContext& game) { return CompileScripts(game); }

}  // namespace ludora
