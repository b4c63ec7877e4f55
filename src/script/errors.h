// Reporting of errors in game code, in three layers: the code error
// reporter (a record of the message, the code and the position, kept as the
// pending error), the run-time reporter (adds the event being performed)
// and the handler (window, log file, and whether the game goes on).
//
// Errors are data until they are shown: the pending error is a record, and
// Format() builds the text where it is shown (the error window, the log,
// standard error, the debugger).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ludora {

class CCode;
class GameContext;
struct ScriptRuntime;

// An error in a piece of code.
struct PendingError {
  std::string message;      // the fixed message, e.g. "Unknown variable x"
  std::string code_text;    // the code it came from
  bool program = true;      // a program, or an expression
  int position = 0;         // 1-based position in code_text
  // False for an error of no code (a refused extension call): the message
  // is the whole text.
  bool in_code = true;
  // The calls the error unwound through, innermost first, each a line such
  // as "In script NAME:" (UnwindThrough).
  std::vector<std::string> callers;

  // The text shown for it: "Error in code at line ...", wrapped in the
  // line of each call it unwound through.
  std::string Format() const;
  // Adds the line of a call the error left: `kind` (a catalogue text such
  // as "In script ") and the name.
  void UnwindThrough(std::string_view kind, std::string_view name);
};

// The error window. Returns true when the player chose Ignore.
class ErrorWindow {
 public:
  virtual ~ErrorWindow() = default;
  virtual bool Show(const std::string& all_errors, bool fatal) = 0;
};

// The error handler's state for one game (error_occurred and error_last of
// the game, the log and the window).
struct ErrorReporter {
  bool error_occurred = false;
  std::string error_last;
  bool first_log_write = true;
  bool game_ending = false;
  std::string window_text;               // every error shown so far
  ErrorWindow* window = nullptr;         // null when headless: stderr
  bool headless_choice_ignore = false;   // the headless "choice"; Abort is the default button
};

// Layer 1, as text: the message for an error at `position` (1-based) of a
// program or an expression.
std::string FormatCodeError(std::string_view text, bool program, int position,
                            std::string_view message);

// Layer 1: records the error as the pending one, unless one is pending.
void ReportCodeError(ScriptRuntime& rt, const CCode& code, int position, std::string_view message);

// Layer 1 for an error of no code: records the message alone as the
// pending error, unless one is pending.
void ReportPlainError(ScriptRuntime& rt, std::string_view message);

// Starts a compilation or run: no error pending.
void ClearErrorFlag(ScriptRuntime& rt);

// The pending error's text, clearing the flag: whoever reports an error takes it.
std::string TakeError(ScriptRuntime& rt);

// Layer 2: wraps the message with the event context and hands it on.
void ReportRuntimeError(GameContext& game, std::string_view message, bool fatal);

// Layer 3: shows, logs and records the error; a fatal one ends the game.
void HandleError(GameContext& game, const std::string& message, bool fatal);

}  // namespace ludora
