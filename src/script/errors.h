// Reporting of errors in game code, in three layers: the code error
// reporter (a message with line and position, stored as the pending error),
// the run-time reporter (adds the event being performed) and the handler
// (window, log file, and whether the game goes on).
#pragma once

#include <string>
#include <string_view>

namespace ludora {

class CCode;
class GameContext;
struct ScriptRuntime;

// Layer 1, as text: the message for an error at `position` (1-based) of a
// program or an expression.
std::string FormatCodeError(std::string_view text, bool program, int position,
                            std::string_view message);

// Layer 1: stores the error as the pending one, unless one is pending.
void ReportCodeError(ScriptRuntime& rt, const CCode& code, int position, std::string_view message);

// Starts a compilation or run: no error pending.
inline void ClearErrorFlag(ScriptRuntime& rt);

// The pending message, clearing the flag: whoever reports an error takes it.
std::string TakeError(ScriptRuntime& rt);

// Layer 2: wraps the message with the event context and hands it on.
void ReportRuntimeError(GameContext& game, std::string_view message, bool fatal);

// Layer 3: shows, logs and records the error; a fatal one ends the game.
void HandleError(GameContext& game, const std::string& message, bool fatal);

}  // namespace ludora

#include "script/runtime.h"

namespace ludora {
inline void ClearErrorFlag(ScriptRuntime& rt) {
  rt.error_pending = false;
  rt.error_message.clear();
}
}  // namespace ludora
