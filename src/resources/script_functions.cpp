// The script resource functions. script_execute is also an instruction of
// the code runner (a script called by number runs in the runner's own call
// path); the handler here serves the callers outside compiled code, such as
// actions that name the function.
#include <algorithm>
#include <string>

#include "resources/families.h"
#include "resources/resource_tables.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/messages.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {
namespace {

const CScript* ScriptArg(BuiltinCall& c) { return c.game.res.scripts.Get(ArgInt(c, 0)); }

void Exists(BuiltinCall& c, RValue& r) { r = ScriptArg(c) != nullptr ? 1.0 : 0.0; }
void Name(BuiltinCall& c, RValue& r) { ReturnText(r, ResourceName(c.game.res.scripts, ArgInt(c, 0))); }
void Text(BuiltinCall& c, RValue& r) {
  const CScript* s = ScriptArg(c);
  ReturnText(r, s != nullptr ? s->code : std::string());
}

// The arguments after the script's number, at most 15 of them; an error of
// the script is reported here and the caller goes on.
void Execute(BuiltinCall& c, RValue& r) {
  const int script = ArgInt(c, 0);
  ScriptRuntime& rt = *c.game.script;
  if (!ScriptExists(c.game, script) || script >= static_cast<int>(rt.scripts.size()) || !rt.scripts[script])
    return ReportRunError(c, msg::kNonExistingScript);
  RValue args[kMaxArguments];
  const int argc = std::clamp(c.argc - 1, 0, kMaxScriptExecuteArguments);
  for (int i = 0; i < argc; ++i) args[i] = c.args[i + 1];
  if (!CallScript(c.game, script, args, argc, r, c.self, c.other)) {
    r = 0.0;
    ReportRuntimeError(c.game, TakeError(rt), false);
  }
}

constexpr BuiltinFunction kFunctions[] = {
    {"script_exists", 1, Exists},
    {"script_name", 1, Name},
    {"script_get_name", 1, Name},
    {"script_get_text", 1, Text},
    {kScriptExecuteName, kAnyArgumentCount, Execute},
};

}  // namespace

BuiltinFamily ScriptFunctions() { return kFunctions; }

}  // namespace ludora
