/*
 * Fills the shell's load hooks with the script language's work: resolving action functions,
 * defining constants and compiling scripts. Constants are evaluated by compiling and running their
 * text as code, which needs a world and a seeded random generator, so that hook prepares both
 * first.
 */
#include "script/game_hooks.h"

#include <memory>
#include <string>

#include "library/random.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/constants.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/functions.h"
#include "script/instance_simple.h"
#include "shell/context.h"
#include "shell/shell_runtime.h"

namespace ludora {
namespace {

// Until rooms hold instances, code runs against a world of its own so that
// `with` and instance lookups have something to ask.
void EnsureWorld(GameContext& game) {
  // A world that is already set is kept, so repeated calls are harmless. The context owns the new
  // one; `world` is just a pointer to it.
  if (game.script.world != nullptr) return;
  game.script.owned_world = std::make_unique<SimpleWorld>();
  game.script.world = game.script.owned_world.get();
}

void SeedRandom(GameContext& game) {
  const auto& seed = game.runtime.launch.seed;
  // A seed given at launch makes the random draws repeatable from run to run.
  if (seed) {
    SetRandomSeed(game, static_cast<uint32_t>(*seed));
  } else {
    RandomizeSeed(game);
  }
}

bool DefineConstants(GameContext& game) {
  std::string message;
  auto evaluate = [&game](std::string_view text, RValue& out) {
    return EvaluateConstantExpression(game, text, out);
  };
  if (DefineGameConstants(game, evaluate, &message)) return true;
  ShowShellMessage(game, message);
  return false;
}

}  // namespace

bool EvaluateConstantExpression(GameContext& game, std::string_view text, RValue& out) {
  EnsureWorld(game);
  CCode code(text, true);
  if (!CompileCode(game, code)) {
    // Takes the pending error out of the script state and drops it, leaving the caller with just
    // the false result.
    TakeError(game.script);
    return false;
  }
  // Serves as both self and other and lives on the stack, so nothing the expression sets on it
  // outlasts this call.
  CInstance blank(0, -1);
  if (!RunCode(game, code, &blank, &blank, out)) {
    TakeError(game.script);
    return false;
  }
  return true;
}

void InstallScriptHooks(GameContext& game) {
  ShellHooks& hooks = game.runtime.hooks;
  hooks.resolve_actions = [](GameContext& g) {
    ResolveActionFunctions(g, [&g](const std::string& message) { ShowShellMessage(g, message); });
  };
  hooks.define_constants = [](GameContext& g) {
    EnsureWorld(g);
    SeedRandom(g);  // constant values may already draw random numbers
    return DefineConstants(g);
  };
  hooks.compile_scripts = [](GameContext& g) { return CompileScripts(g); };
}

}  // namespace ludora
