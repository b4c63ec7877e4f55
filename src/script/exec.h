// The executor: runs compiled code for an instance (self) with another
// instance (other), calls scripts, and reports run-time errors through the
// code error reporter.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "script/code.h"
#include "script/value.h"
#include "script/variables.h"

namespace ludora {

class CInstance;
class GameContext;
struct ScriptRuntime;

// Deepest nesting of code runs (script calls, with bodies that call
// scripts, code run by built-ins). Deeper recursion is a run-time error.
inline constexpr int kMaxRunDepth = 4000;

// Runs the code; false after an error (the pending error holds the message).
// break, continue and exit at the top level end the run successfully.
bool RunCode(GameContext& game, const CCode& code, CInstance* self, CInstance* other, RValue& result);
// The value form: a failed run gives the string "ERROR" and clears the flag.
bool RunCodeValue(GameContext& game, const CCode& code, CInstance* self, CInstance* other, RValue& result);
// The reporting form: a failed run hands its message to the run-time error
// reporter (with the event context) and clears the flag.
bool RunCodeReporting(GameContext& game, const CCode& code, CInstance* self, CInstance* other,
                      RValue& result);

// Runs the code with argument0..15 of its own: the first argc of `args`
// (moved from), 0 past them. The caller's come back afterwards, also after a
// failure. The result starts as the real 0.
bool RunCodeWithArguments(GameContext& game, const CCode& code, RValue* args, int argc, CInstance* self,
                          CInstance* other, RValue& result);

// Calls script `script` with argc arguments (which it may move from).
bool CallScript(GameContext& game, int script, RValue* args, int argc, RValue& result, CInstance* self,
                CInstance* other);

// Scripts by number (empty slots are not scripts).
std::string ScriptName(const GameContext& game, int script);
bool ScriptExists(const GameContext& game, int script);

// Compiles every script of the game in index order. The first failure is
// reported as a fatal error and ends compiling with false.
bool CompileScripts(GameContext& game);

}  // namespace ludora
